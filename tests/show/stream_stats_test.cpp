// The stream statistics stage on a recording main window and Stream Info window.
#include "show/stream_stats.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vyro::show {
namespace {

// Stands in for both windows: the getters answer from public fields that a test sets before the
// call, and the setters record what StreamStatistics did. The defaults describe a seekable stream
// at 99% buffering that receives 28000 of 100000 bps, with every control it may touch in view, so
// a test changes only the fields its case is about.
class FakeStats : public StreamStatsHost {
 public:
  bool StreamInfoVisible() override { return infoVisible; }
  long Bandwidth() override { return Read(bandwidth); }
  long ReceptionRate() override { return Read(rate); }
  long BufferingProgress() override { return Read(progress); }
  long PacketsLost() override { return Read(lost); }
  std::string ChannelDescription() override { return "desc"; }
  std::string ChannelName() override { return "name"; }
  std::string ChannelURL() override { return "http://example.org/"; }
  // Throws on each call, whatever the fields say, so that a test can check that one failing
  // statistic neither stops the others nor touches its label.
  std::string ContactEmail() override { throw Error(err::InvalidCall, "not given"); }
  std::string CreationDate() override { return "14/12/2026"; }
  std::string MediaInfo(int which) override { return "info" + std::to_string(which); }
  int CodecCount() override { return codecs; }
  std::string CodecDescription(int i) override { return "codec" + std::to_string(i); }
  bool Seekable() override { return seekable; }
  // Keeps only labels that were written, so a missing key means the stage left that label alone.
  void SetInfoLabel(std::string_view l, const std::string& t) override { labels[std::string(l)] = t; }
  void SetProgressBar(double v) override { bar = v; }
  bool CurrentIsRealMedia() override { return real; }
  bool IsASFASXStream() override { return stream; }
  bool SliderTrackVisible() override { return track; }
  bool ClickStripVisible() override { return strip; }
  void HideSliderTrack() override { track = false; }
  void SliderOff() override { ++sliderOffs; }
  bool StreamInfoLinkVisible() override { return link; }
  std::string PositionText() override { return pos; }
  bool PositionVisible() override { return posVisible; }
  bool MinimalDetails() override { return minimal; }
  double PositionTop() override { return 5000; }
  double PositionLeft() override { return 3000; }
  double PositionWidth() override { return 2000; }
  double BufferingHeight() override { return 250; }
  void PlaceBuffering(double t, double l, bool d) override {
    top = t;
    left = l;
    displayColour = d;
  }
  bool BufferingVisible() override { return buffShown; }
  void ShowBuffering(bool s) override { buffShown = s; }
  std::string BufferingCaption() override { return buffText; }
  void SetBufferingText(const std::string& t) override { buffText = t; }

  // A negative field stands for a value the player cannot give and raises the same error as
  // ContactEmail. Zero is still a given value, which matters for the bandwidth.
  static long Read(long v) {
    if (v < 0) throw Error(err::InvalidCall, "unavailable");
    return v;
  }
  long bandwidth = 100000, rate = 28000, progress = 99, lost = 3;
  int codecs = 2, sliderOffs = 0;
  bool infoVisible = true, seekable = true, real = false, stream = true, track = true, strip = true, link = true;
  bool posVisible = true, minimal = false, buffShown = false, displayColour = false;
  std::string pos = "Time = 1.00 of 10.00", buffText = "old";
  std::map<std::string, std::string> labels;
  // The bar starts at -1, which no expectation uses, so a written 0 can be told from no write at
  // all.
  double bar = -1, top = 0, left = 0;
};

TEST(StreamStatistics, FillsTheStreamInfoWindow) {
  FakeStats h;
  h.labels["Label22"] = "stale";
  StreamStatistics(h);
  EXPECT_EQ(h.labels["Label13"], "100000");
  EXPECT_EQ(h.labels["Label14"], "28000");
  EXPECT_EQ(h.labels["Label15"], "99");
  EXPECT_EQ(h.labels["Label16"], "3");
  // 28000 of 100000 bps is 28 percent. The label keeps a bare decimal point after the number,
  // while the bar takes the plain value.
  EXPECT_EQ(h.labels["Label17"], "28.");
  EXPECT_EQ(h.labels["Label22"], "stale");  // a statistic the player cannot give leaves its label
  EXPECT_EQ(h.labels["Label25"], "info10");
  EXPECT_EQ(h.labels["Label27"], "info9");
  EXPECT_EQ(h.labels["Label29"], "info12");
  // Codecs are asked for from 1 up to CodecCount, and each description ends with its own line
  // break, the last one too.
  EXPECT_EQ(h.labels["Lbl_Codecs"], "codec1\r\ncodec2\r\n");
  EXPECT_EQ(h.bar, 28);
  // count() is used because operator[] would add the missing key and hide the difference between
  // unwritten and empty.
  EXPECT_EQ(h.labels.count("Label21"), 0u);
}

TEST(StreamStatistics, UtilisationWithoutAValueShowsNotAvailable) {
  FakeStats h;
  // A bandwidth of 0 is given but cannot be divided by, so the utilisation falls back to "N/A" and
  // the bar to 0.
  h.bandwidth = 0;
  h.codecs = 0;
  StreamStatistics(h);
  EXPECT_EQ(h.labels["Label17"], "N/A");
  EXPECT_EQ(h.bar, 0);
  EXPECT_EQ(h.labels["Lbl_Codecs"], "");
  FakeStats over;
  over.bar = 40;
  over.rate = 200000;  // above the bandwidth: the bar keeps its value, the label shows the number
  StreamStatistics(over);
  // 200000 of 100000 bps is 200 percent, which the label shows although the bar stays at 40.
  EXPECT_EQ(over.labels["Label17"], "200.");
  EXPECT_EQ(over.bar, 40);
  FakeStats unavailable;
  // Unlike the 0 above, this bandwidth cannot be read at all: the utilisation still reads "N/A",
  // but Label13 is never written.
  unavailable.bandwidth = -1;
  StreamStatistics(unavailable);
  EXPECT_EQ(unavailable.labels["Label17"], "N/A");
  EXPECT_EQ(unavailable.labels.count("Label13"), 0u);
}

TEST(StreamStatistics, BufferingLabel) {
  FakeStats h;
  StreamStatistics(h);
  EXPECT_TRUE(h.buffShown);
  // Half of the bandwidth, 50000, is above the rate of 28000, hence the "Net Traffic" ending.
  EXPECT_EQ(h.buffText, "Buff = 99%  @ 28000 bps - Net Traffic");
  // In normal details the label sits directly above the position text: its top of 5000 less the
  // label's height of 250 gives 4750.
  EXPECT_EQ(h.top, 4750);
  EXPECT_EQ(h.left, 3000);
  EXPECT_TRUE(h.displayColour);
  FakeStats minimal;
  minimal.minimal = true;
  StreamStatistics(minimal);
  EXPECT_EQ(minimal.top, 5000);
  // In minimal details the label goes beside the position text at the same top: left 3000 plus
  // width 2000 plus a gap of 100 gives 5100.
  EXPECT_EQ(minimal.left, 5100);
  EXPECT_FALSE(minimal.displayColour);
  FakeStats full;
  full.buffShown = true;
  // At 100 percent buffering is over, so a label still showing from an earlier tick has to be
  // hidden.
  full.progress = 100;
  StreamStatistics(full);
  EXPECT_FALSE(full.buffShown);
  FakeStats hiddenPos;
  // Without a visible position text the label is neither shown nor rewritten, though its place is
  // still set.
  hiddenPos.posVisible = false;
  StreamStatistics(hiddenPos);
  EXPECT_FALSE(hiddenPos.buffShown);
  EXPECT_EQ(hiddenPos.buffText, "old");
  EXPECT_EQ(hiddenPos.top, 4750);  // placed all the same
  FakeStats real;
  // For a RealMedia entry the buffering label is hidden, and the slider is left alone even though
  // the stream is not seekable.
  real.real = true;
  real.buffShown = true;
  real.seekable = false;
  StreamStatistics(real);
  EXPECT_FALSE(real.buffShown);
  EXPECT_EQ(real.sliderOffs, 0);
}

// Each part of the caption stands alone: without a connected bandwidth the caption still comes,
// without the " - Net Traffic" ending; without a reception rate nothing is written.
TEST(StreamStatistics, TheBufferingCaptionComesWithoutTheBandwidth) {
  FakeStats noBandwidth;
  noBandwidth.bandwidth = -1;
  StreamStatistics(noBandwidth);
  EXPECT_TRUE(noBandwidth.buffShown);
  EXPECT_EQ(noBandwidth.buffText, "Buff = 99%  @ 28000 bps");
  FakeStats noRate;
  // Showing the label does not depend on writing its caption: it appears at 99 percent with the
  // old text still in it.
  noRate.rate = -1;
  StreamStatistics(noRate);
  EXPECT_TRUE(noRate.buffShown);
  EXPECT_EQ(noRate.buffText, "old");
}

TEST(StreamStatistics, TheSliderGoesForUnseekableStreamsAndStreamsWithoutLength) {
  FakeStats unseekable;
  unseekable.seekable = false;
  StreamStatistics(unseekable);
  EXPECT_FALSE(unseekable.track);
  EXPECT_EQ(unseekable.sliderOffs, 1);
  // "10.00" and "120.00" also end in "0.00", so the space before the number decides: only " 0.00"
  // means a stream without length, and only that one turns the slider off.
  for (const char* pos : {"Time = 1.00 of 0.00", "Time = 1.00 of 10.00", "Time = 1.00 of 120.00"}) {
    FakeStats h;
    h.pos = pos;
    StreamStatistics(h);
    EXPECT_EQ(h.sliderOffs, std::string(pos).ends_with(" 0.00") ? 1 : 0) << pos;
  }
}

}  // namespace
}  // namespace vyro::show
