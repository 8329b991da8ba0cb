#pragma once
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace vyro::media {
class MediaPlayer;
}

// The outside movie viewer: one window showing one file, a picture scaled to the window or a
// movie played through the media player. The main program finds the window by its title.
namespace vyro::movie_viewer {

// The window's title for a file name: "<file name> - VyroPlayer Vyro".
QString WindowTitleFor(const QString& fileName);
// The name part of the file the viewer is given (the last component; a trailing "/" is ignored).
QString FileNameOf(const std::string& fileArgument);

class ViewerWindow : public QWidget {
  Q_OBJECT
 public:
  enum class Shows { Nothing, Picture, Movie, Message };

  explicit ViewerWindow(QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Where the viewer tells what it does, one line at a time: "playing", "paused", "picture" or
  // "error <text>". The program writes them to its standard output.
  void setReporter(std::function<void(const QString&)> reporter) { reporter_ = std::move(reporter); }

  // Shows `fileArgument`, taken as a file name whatever it looks like (a name that begins with
  // "-" is a file too); a relative name is taken in `workingFolder`. A file that is missing or
  // cannot be shown gets a message in the window saying why.
  void open(const std::string& fileArgument, const std::string& workingFolder);

  // Space: pause a playing movie, or play a paused one.
  void togglePause();

  Shows shows() const { return shows_; }
  QString message() const;
  bool paused() const;
  media::MediaPlayer* player() const { return player_; }
  // The absolute file the window shows (or tried to).
  QString file() const { return file_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void showMessage(const QString& text);
  void showPicture(const QImage& image);
  void showMovie(const QString& shown);  // `shown`: the file's name as its messages show it
  void fitTo(QSize natural);
  // The window's size for a picture of `natural` size.
  QSize sizeFor(QSize natural) const;
  // A movie whose picture size becomes known, or changes, once it plays: the window takes it,
  // unless the user has sized the window.
  void followPicture();
  void report(const QString& line);

  std::function<void(const QString&)> reporter_;
  Shows shows_ = Shows::Nothing;
  QString file_;
  QLabel* message_ = nullptr;
  QWidget* picture_ = nullptr;
  media::MediaPlayer* player_ = nullptr;
  QSize fitted_;  // the picture size the window was last fitted to
};

}  // namespace vyro::movie_viewer
