#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vyro {
class FrmFileOpen;
namespace playback {

// The player back ends and the preview in the main window: the two players, the labels that name
// the entry and tell of its stream, and the members that preview an entry and release the players.
class PreviewPart : public QObject {
 public:
  // Makes the part's controls on `window`: it makes them last, so the players lie over the rest.
  explicit PreviewPart(FrmFileOpen& window);
  // Connects the part's handlers, once every part has made its controls and the menus exist.
  void Connect();

  // Lets go of the RealMedia player (realmedia.cpp).
  void ClearRM();
  // The RealMedia player's failures (realmedia.cpp). The clip the preview gives the player is
  // watched until the player lets go of it: when it fails later (a stream that holds no playable
  // clip, or breaks off), the player's failure event says why, once, as a clip that does not open
  // at once is told.
  void WatchRealMediaClip(const std::string& clip);
  void RealAudio1_Failed();
  void SayRealMediaFailure();

  // The dispatcher (preview_dispatcher.cpp).
  int16_t PreviewMovie(int16_t Indexno, bool IsForced);
  // The preview player's adapters (media_preview.cpp).
  void ShowNormalWMP(int16_t Indexno);
  void ShowStreamWMP(int16_t Indexno);
  void AudioDisplayMode(const std::string& What);
  void SectionToPlay(int16_t Indexno);
  void WaitForValidDuration();
  bool IsASFASXStream();
  void Med_previewClear();
  // The outside movie viewer (movie_viewer_calls.cpp).
  void ExecuteAndWait(const std::string& program, const std::vector<std::string>& args);
  bool FindMovWindow(const std::string& FileNameToFind);
  bool PreviewQT4OnAdd(const std::string& FileToPlayIn);
  bool DidPlayAdd();
  void SetPreviewClock(std::function<int64_t()> nowMs, std::function<void()> pump);

  // Stream waits: each is at most this long, measured on the monotonic clock.
  static constexpr int64_t kStreamWaitMs = 9000;
  static constexpr int64_t kPlaylistWaitMs = 2000;
  // The viewer counts as shown when it stayed open at least this long.
  static constexpr int64_t kViewerShownMs = 2000;
  // Tries to make the preview player let go of its file.
  static constexpr int kReleaseTries = 2001;

 private:
  // Runs one step of the dispatcher: tells the step hook its name, and skips it when it fails.
  void step(const char* name, const std::function<void()>& f);
  void commonClose(int16_t Indexno);
  void audioSetUp();
  void pump();
  int64_t now();
  bool minimalDetails();
  // The details panels as "Show Minimal Details" wants them (with the collection's totals when
  // `withTotals`), the position label with them, the playlist when "Show Playlist" is checked.
  void showDetails(bool withTotals);
  // The parts of a stream's opening after the address was loaded; false: the failure steps.
  void streamFailure(int16_t Indexno);

  FrmFileOpen& w_;
  std::string watchedRmClip_;  // the preview's clip on RealAudio1 whose failure is still to be told
  std::function<int64_t()> clock_;
  std::function<void()> pump_;
};

}  // namespace playback
}  // namespace vyro
