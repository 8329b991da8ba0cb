#pragma once
#include <string>
#include <string_view>

// The last stage of the status tick: the Stream Info window's values from the preview player, the
// slider taken away for streams that cannot seek or have no length, and the buffering label.
namespace vyro::show {

class StreamStatsHost {
 public:
  virtual ~StreamStatsHost() = default;
  virtual bool StreamInfoVisible() = 0;
  // The preview player's statistics. A reading the player cannot give fails; its label keeps its
  // text.
  virtual long Bandwidth() = 0;          // connected bandwidth, bits per second
  virtual long ReceptionRate() = 0;      // bits per second
  virtual long BufferingProgress() = 0;  // percent
  virtual long PacketsLost() = 0;
  virtual std::string ChannelDescription() = 0;
  virtual std::string ChannelName() = 0;
  virtual std::string ChannelURL() = 0;
  virtual std::string ContactEmail() = 0;
  virtual std::string CreationDate() = 0;  // in the system's date format
  virtual std::string MediaInfo(int which) = 0;  // 9 author, 10 copyright, 12 description
  virtual int CodecCount() = 0;
  virtual std::string CodecDescription(int index) = 0;
  virtual bool Seekable() = 0;
  // The Stream Info window's value labels by name (Label13 ... Lbl_Codecs) and its bar.
  virtual void SetInfoLabel(std::string_view label, const std::string& text) = 0;
  virtual void SetProgressBar(double value) = 0;
  // The main window.
  virtual bool CurrentIsRealMedia() = 0;
  virtual bool IsASFASXStream() = 0;
  virtual bool SliderTrackVisible() = 0;  // Line1
  virtual bool ClickStripVisible() = 0;   // Lbl_Line
  virtual void HideSliderTrack() = 0;     // Line1 hidden, SliderSwept := -1
  virtual void SliderOff() = 0;           // "Show Slider Control" unchecked, ShowSliderStuff(0)
  virtual bool StreamInfoLinkVisible() = 0;
  virtual std::string PositionText() = 0;  // Lbl_Pos
  virtual bool PositionVisible() = 0;
  virtual bool MinimalDetails() = 0;
  virtual double PositionTop() = 0;
  virtual double PositionLeft() = 0;
  virtual double PositionWidth() = 0;
  virtual double BufferingHeight() = 0;
  // Places Lbl_Buff; `displayColour`: the colour of Vyro2.DisplayColor, else grey &H808080.
  virtual void PlaceBuffering(double top, double left, bool displayColour) = 0;
  virtual bool BufferingVisible() = 0;
  virtual void ShowBuffering(bool shown) = 0;
  virtual std::string BufferingCaption() = 0;  // Lbl_Buff's caption
  virtual void SetBufferingText(const std::string& text) = 0;
};

// One stage. A step that fails is skipped; a test that cannot be evaluated counts as passed.
void StreamStatistics(StreamStatsHost& h);

}  // namespace vyro::show
