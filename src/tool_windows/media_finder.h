#pragma once
#include <QAbstractListModel>
#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/media_search.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;

namespace vyro {
class FrmFileOpen;
class PictureBox;
class cLogo;
namespace media {
class MediaPlayer;
}
namespace tool_windows {

// The finder's result list: full paths, kept in one block of text. Rows are kept a folder's batch
// at a time and the view is told of them in larger steps (`publish`); a path becomes text for the
// view only when the view asks for its row.
class ResultList : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Keeps one folder's matching names (`folder` ends in "/") at the end of the list.
  void add(const std::string& folder, const std::vector<std::string_view>& names);
  // Tells the view of every row kept since the last call; until then they are not rows.
  void publish();
  void clear();
  bool hasUnpublished() const { return shown_ < ends_.size(); }
  // A row's path as its bytes; as the name a player opens (the same bytes, see NameToQString).
  std::string_view pathText(int row) const;
  QString path(int row) const;

 private:
  std::string text_;
  std::vector<size_t> ends_;  // where each row's path ends in `text_`
  size_t shown_ = 0;
};

// Fills the result list while a search runs. Each folder's batch goes into the list at once; the
// view is told of the first rows at once, and then of the new rows (and scrolled to the last one)
// when `refreshMs` have passed since it last was: the list lays itself out and draws a few times a
// second, not once a folder, so a search of many folders is not spent in the list.
class ListFiller {
 public:
  ListFiller(QListView* view, ResultList* model, int refreshMs = 100);
  void add(const std::string& folder, const std::vector<std::string_view>& names);
  // Shows the rows kept so far when `refreshMs` have passed (at every pause of the search, so
  // that folders without matches do not hold back the ones found before them).
  void refreshIfDue();
  // Shows every row and scrolls to the last one (the end of a search).
  void finish();

 private:
  void refresh();

  QListView* view_;
  ResultList* model_;
  int refreshMs_;
  QElapsedTimer sinceRefresh_;
};

// FrmMediaFind: searches a folder tree for media of the ticked kinds, lists every match, previews
// a clicked one in a small player of its own, and adds the selected or all matches to the
// collection through the main window's add routine.
class FrmMediaFind : public QDialog, private finder::SearchHost {
 public:
  explicit FrmMediaFind(FrmFileOpen& main);
  ~FrmMediaFind() override;

  void Form_Load();
  void Form_Activate();
  void skins(const std::string& skinPath);
  void RoundedShape(bool on);
  bool RoundedShapeOn() const { return rounded_; }

  void Command1_Click();  // &Search Drive
  void Command2_Click();  // S&top Search / Stop Adding
  void Command3_Click();  // &Done
  void Command4_Click();  // &Add Selected
  void Command5_Click();  // A&dd All
  void List2_Click(int row);

  // The caption the search leaves ("            Find File(s): ...").
  std::string Caption() const { return windowTitle().toStdString(); }
  // The folder the search is in (the status line shows it, a few times a second).
  const std::string& SearchingFolder() const { return searching_; }
  // The kind pattern last searched.
  const std::string& CurrentPattern() const { return pattern_; }
  // The patterns a search looks for with the kinds ticked now, in the order it looks for them.
  std::vector<std::string> SearchPatterns() const {
    std::string last;
    return tickedPatterns(last);
  }
  int ResultCount() const { return results_->rowCount(); }
  std::string ResultPath(int row) const { return std::string(results_->pathText(row)); }
  // Selects result rows (as the user does with Shift and Ctrl).
  void SelectRows(const std::vector<int>& rows);

  // Called at every pause of a search or of adding (tests press Stop here).
  std::function<void()> OnPause;
  // How a file is added: the main window's add routine (tests script it).
  std::function<void(const std::string&)> AddMovie;

  PictureBox* picLogo = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr;
  QComboBox* Drive1 = nullptr;
  QCheckBox *Chk_AVI = nullptr, *Chk_MPEG = nullptr, *Chk_ASF = nullptr, *Chk_MP3 = nullptr,
            *Chk_WAV = nullptr, *Chk_RM = nullptr, *Chk_JPG = nullptr;
  QListView* List2 = nullptr;
  QGroupBox *Frame3 = nullptr, *Frame2 = nullptr;
  media::MediaPlayer* MediaPlayer1 = nullptr;
  QPushButton *Command4 = nullptr, *Command5 = nullptr, *Command1 = nullptr, *Command2 = nullptr,
              *Command3 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // SearchHost.
  bool Stopped() override { return stop_; }
  void Searching(const std::string& folder) override;
  void Found(const std::string& folder, const std::vector<std::string_view>& names) override;
  void Pump() override;

  // The patterns of the ticked kinds, in the order they are searched; `last` gets the pattern of
  // the last ticked kind ("*.mpg" when none is ticked).
  std::vector<std::string> tickedPatterns(std::string& last) const;
  void showSearching();
  void showSearchingIfDue();
  void addRows(const std::vector<int>& rows, bool all);
  void previewFile(const QString& path);

  FrmFileOpen& main_;
  ResultList* results_ = nullptr;
  std::unique_ptr<cLogo> logo_;
  QImage background_;
  bool stop_ = false;
  bool abortAdding_ = false;
  bool rounded_ = false;
  ListFiller* filler_ = nullptr;
  std::string pattern_ = finder::MPG;
  std::string searching_;
  bool statusBehind_ = false;  // the status line does not yet name `searching_`
  QElapsedTimer sinceStatus_;
};

}  // namespace tool_windows
}  // namespace vyro
