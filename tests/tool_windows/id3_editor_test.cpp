// The ID3 tag editor on copies of the generated MP3 files.
#include "tool_windows/id3_editor.h"
#include "tools_fixture.h"

#include "platform/mediaplayer/engine.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "tools/mp3_file.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace vyro {
namespace {

namespace fs = std::filesystem;
using tool_windows::frmID3Edit;

// The tags ffprobe reads from a file ("title" -> value), lower-case keys.
std::map<std::string, std::string> Probe(const fs::path& file) {
  QProcess p;
  p.start("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "default=noprint_wrappers=1",
                      QString::fromStdString(file.string())});
  EXPECT_TRUE(p.waitForFinished(20000));
  std::map<std::string, std::string> tags;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
    const int eq = line.indexOf('=');
    if (!line.startsWith("TAG:") || eq < 0) continue;
    tags[line.mid(4, eq - 4).toLower().toStdString()] = line.mid(eq + 1).toStdString();
  }
  return tags;
}

// Types into a box, as the user does.
void Type(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setModified(true);
}

std::string Field(const std::string& text, size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  return f;
}

class Id3Editor : public test::ToolsWindowTest {
 protected:
  // A copy of a generated MP3 as the current entry.
  fs::path Copy(const std::string& from, const std::string& as = "song one.mp3") {
    const fs::path to = work_ / as;
    fs::copy_file(media_ / from, to, fs::copy_options::overwrite_existing);
    SetCollection({{work_.path().string() + "/", as}});
    return to;
  }
  test::TempDir work_;
};

TEST_F(Id3Editor, SaveOnAFileWithoutTagsIsReadBackByFfprobe) {
  const fs::path file = Copy("tone_plain.mp3");
  const auto before = test::readFile(file);
  Drive<frmID3Edit>([](frmID3Edit& e) {
    EXPECT_EQ(e.windowTitle().toStdString(), "Vyro ID3 Editor");
    EXPECT_EQ(e.txtTitle->text(), "");
    EXPECT_EQ(e.cboGenre->currentText(), "Blues");
    EXPECT_NE(e.lblInfo->text().toStdString().find("MPEG 1.0 layer 3"), std::string::npos);
    Type(e.txtTitle, "Cafe Song");
    Type(e.txtArtist, "The Artist");
    Type(e.txtAlbum, "An Album");
    Type(e.txtYear, "2024");
    Type(e.txtComment, "A comment");
    e.cboGenre->setCurrentIndex(17);  // Rock
    e.cmdSave->click();
  });
  MainForm().mnu_ID3_Click();
  EXPECT_EQ(modalShows_, 1);
  const auto after = test::readFile(file);
  ASSERT_EQ(after.size(), before.size() + 128);
  EXPECT_EQ(after.substr(0, before.size()), before);
  const auto tags = Probe(file);
  EXPECT_EQ(tags.at("title"), "Cafe Song");
  EXPECT_EQ(tags.at("artist"), "The Artist");
  EXPECT_EQ(tags.at("album"), "An Album");
  EXPECT_EQ(tags.at("date"), "2024");
  EXPECT_EQ(tags.at("comment"), "A comment");
  EXPECT_EQ(tags.at("genre"), "Rock");
  EXPECT_TRUE(dlg_->calls.empty());
}

// The audio frames ffprobe counts in a file.
int ProbedFrames(const fs::path& file) {
  QProcess p;
  p.start("ffprobe", {"-v", "error", "-select_streams", "a", "-count_packets", "-show_entries",
                      "stream=nb_read_packets", "-of", "csv=p=0", QString::fromStdString(file.string())});
  EXPECT_TRUE(p.waitForFinished(20000));
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
}

// The information names as many frames as the file holds: the count the encoder wrote into the
// file (its "Info" header, single-channel and stereo), or, in a file of one bit rate with no such
// header (2 s and 8 s), the frames counted: never "0 frames" for a file that holds frames.
TEST_F(Id3Editor, TheInformationCountsTheFramesTheFileHolds) {
  for (const char* name : {"tone.mp3", "tone_stereo.mp3", "tone_plain.mp3", "tone8_plain.mp3"}) {
    SCOPED_TRACE(name);
    const fs::path file = Copy(name);
    const int frames = ProbedFrames(file);
    ASSERT_GT(frames, 70);  // 2 s at 1152 samples a frame
    std::string info;
    Drive<frmID3Edit>([&](frmID3Edit& e) {
      info = e.lblInfo->text().toStdString();
      e.cmdCancel->click();
    });
    MainForm().mnu_ID3_Click();
    EXPECT_NE(info.find("128kbit, " + std::to_string(frames) + " frames"), std::string::npos) << info;
  }
}

TEST_F(Id3Editor, SaveRewritesTheLast128BytesOnlyAndKeepsAnUntouchedGenre) {
  const fs::path file = Copy("tone.mp3");
  const auto before = test::readFile(file);
  const std::string oldTag = before.substr(before.size() - 128);
  ASSERT_EQ(oldTag.substr(0, 3), "TAG");
  Drive<frmID3Edit>([](frmID3Edit& e) {
    // The file's tag is padded with zero bytes; the boxes show the texts.
    EXPECT_EQ(e.txtTitle->text(), "Test Tone");
    EXPECT_EQ(e.txtArtist->text(), "Vyro Tests");
    Type(e.txtTitle, "Caf\u00e9");
    e.cmdSave->click();
  });
  MainForm().mnu_ID3_Click();
  const auto after = test::readFile(file);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, before.size() - 128), before.substr(0, before.size() - 128));
  // Only the title changed, written in Latin-1 and padded with blanks; every other byte of the tag
  // (zero padding, the genre) is the file's own.
  const std::string expected = "TAG" + Field("Caf\xE9", 30) + oldTag.substr(33);
  EXPECT_EQ(after.substr(after.size() - 128), expected);
}

TEST_F(Id3Editor, GenreByteOfTheFileIsKeptUnlessTheUserChoosesOne) {
  const fs::path file = Copy("tone_plain.mp3");
  {
    cIDV3 t;
    t.Filename(file.string());
    t.Title("Kept");
    t.Genre(255);
    ASSERT_TRUE(t.WriteTag());
  }
  Drive<frmID3Edit>([](frmID3Edit& e) {
    EXPECT_EQ(e.cboGenre->currentIndex(), 0);  // "none" shows as the first row
    e.cmdSave->click();
  });
  MainForm().mnu_ID3_Click();
  EXPECT_EQ(uint8_t(test::readFile(file).back()), 255);

  Drive<frmID3Edit>([](frmID3Edit& e) {
    e.cboGenre->setCurrentIndex(8);  // Jazz
    e.cmdSave->click();
  });
  MainForm().mnu_ID3_Click();
  EXPECT_EQ(uint8_t(test::readFile(file).back()), 8);
}

// An ID3v1.1 tag (track 3) whose title, artist and comment the user changes keeps its track
// number and every field the user left alone, as ffprobe reads them.
TEST_F(Id3Editor, SaveKeepsTheTrackNumberAndTheFieldsNotChanged) {
  const fs::path file = Copy("tone_plain.mp3");
  const std::string comment = std::string("old comment") + std::string(17, '\0') + std::string("\0\x03", 2);
  const std::string oldTag = "TAG" + Field("Old Title", 30) + Field("Old Artist", 30) + Field("Old Album", 30) +
                             "1999" + comment + char(17);
  ASSERT_EQ(oldTag.size(), 128u);
  const std::string audio = test::readFile(file);
  test::writeFile(file, audio + oldTag);
  Drive<frmID3Edit>([](frmID3Edit& e) {
    EXPECT_EQ(e.txtComment->text(), "old comment");
    EXPECT_EQ(e.txtComment->maxLength(), 28);  // the last two bytes hold the track number
    Type(e.txtTitle, "New Title");
    Type(e.txtArtist, "New Artist");
    Type(e.txtComment, "A new comment");
    e.cmdSave->click();
  });
  MainForm().mnu_ID3_Click();
  EXPECT_TRUE(dlg_->calls.empty());
  const std::string after = test::readFile(file);
  ASSERT_EQ(after.size(), audio.size() + 128);
  EXPECT_EQ(after.substr(audio.size()), "TAG" + Field("New Title", 30) + Field("New Artist", 30) +
                                            oldTag.substr(63, 34) + Field("A new comment", 28) +
                                            std::string("\0\x03", 2) + char(17));
  EXPECT_EQ(Probe(file), (std::map<std::string, std::string>{{"title", "New Title"},
                                                              {"artist", "New Artist"},
                                                              {"album", "Old Album"},
                                                              {"date", "1999"},
                                                              {"comment", "A new comment"},
                                                              {"track", "3"},
                                                              {"genre", "Rock"}}));
}

// Save and Remove Tag write only to the file that was read: when another file (here a link to a
// text file, or a text file) has been put under its name since, nothing is written and a box
// says why.
TEST_F(Id3Editor, OnlyTheFileThatWasReadIsWritten) {
  const std::string text = "a text file, not a song\n";
  test::writeFile(work_ / "notes.txt", text);
  for (const bool remove : {false, true}) {
    for (const bool link : {true, false}) {
      const fs::path file = Copy("tone.mp3");
      const std::string song = test::readFile(file);
      fs::remove(work_ / "read.mp3");
      fs::create_hard_link(file, work_ / "read.mp3");  // the file that was read, still reachable
      dlg_->calls.clear();
      Drive<frmID3Edit>([&](frmID3Edit& e) {
        // Swapped in after the editor read the file.
        if (link)
          fs::create_symlink(work_ / "notes.txt", work_ / "swap");
        else
          test::writeFile(work_ / "swap", text);
        fs::rename(work_ / "swap", file);
        Type(e.txtTitle, "Changed");
        (remove ? e.cmdRemove : e.cmdSave)->click();
      });
      MainForm().mnu_ID3_Click();
      ASSERT_EQ(dlg_->calls.size(), 1u) << "remove " << remove << " link " << link;
      EXPECT_EQ(dlg_->calls[0].title, "Vyro ID3 Editor");
      EXPECT_NE(dlg_->calls[0].prompt.find("no longer the file that was read"), std::string::npos)
          << dlg_->calls[0].prompt;
      EXPECT_NE(dlg_->calls[0].prompt.find("has not been changed"), std::string::npos);
      EXPECT_EQ(test::readFile(work_ / "notes.txt"), text);
      EXPECT_EQ(test::readFile(file), text);
      EXPECT_EQ(test::readFile(work_ / "read.mp3"), song);
      fs::remove(file);
    }
  }
}

TEST_F(Id3Editor, RemoveTagKeepsTheLengthAndReopensEmpty) {
  const fs::path file = Copy("tone.mp3");
  const auto size = fs::file_size(file);
  Drive<frmID3Edit>([](frmID3Edit& e) { e.cmdRemove->click(); });
  MainForm().mnu_ID3_Click();
  EXPECT_EQ(fs::file_size(file), size);
  const auto bytes = test::readFile(file);
  EXPECT_EQ(bytes.substr(bytes.size() - 128, 127), std::string(127, '\0'));
  Drive<frmID3Edit>([](frmID3Edit& e) {
    EXPECT_EQ(e.txtTitle->text(), "");
    EXPECT_EQ(e.cboGenre->currentText(), "Blues");
    e.cmdCancel->click();
  });
  MainForm().mnu_ID3_Click();
  EXPECT_TRUE(dlg_->calls.empty());
}

TEST_F(Id3Editor, AReadOnlyFileGetsABoxAndKeepsItsBytes) {
  const fs::path file = Copy("tone.mp3");
  const auto before = test::readFile(file);
  ::chmod(file.c_str(), 0444);
  for (const bool remove : {false, true}) {
    dlg_->calls.clear();
    Drive<frmID3Edit>([remove](frmID3Edit& e) {
      Type(e.txtTitle, "Changed");
      (remove ? e.cmdRemove : e.cmdSave)->click();
    });
    MainForm().mnu_ID3_Click();
    ASSERT_EQ(dlg_->calls.size(), 1u) << "remove " << remove;
    EXPECT_EQ(dlg_->calls[0].title, "Vyro ID3 Editor");
    EXPECT_NE(dlg_->calls[0].prompt.find(file.string()), std::string::npos) << dlg_->calls[0].prompt;
    EXPECT_NE(dlg_->calls[0].prompt.find("has not been changed"), std::string::npos);
    EXPECT_EQ(test::readFile(file), before);
  }
}

// Cyrillic and Japanese text cannot be held by the tag's Latin-1 fields: before the save the user
// is asked, with the fields named; No writes nothing and leaves the editor open, Yes writes the
// tag with "?" for those characters.
TEST_F(Id3Editor, TextATagCannotHoldIsSavedOnlyAfterTheQuestion) {
  const fs::path file = Copy("tone.mp3");
  const auto before = test::readFile(file);
  for (const dialogs::Answer answer : {dialogs::No, dialogs::Yes}) {
    SCOPED_TRACE(answer == dialogs::Yes ? "Yes" : "No");
    dlg_->calls.clear();
    dlg_->queueAnswer(answer);
    bool accepted = false;
    Drive<frmID3Edit>([&](frmID3Edit& e) {
      Type(e.txtTitle, QString::fromUtf8("Летняя песня"));
      Type(e.txtArtist, QStringLiteral("Caf\u00e9 Band"));  // Latin-1: no question for it
      Type(e.txtAlbum, QString::fromUtf8("夏の歌"));
      e.cmdSave->click();
      accepted = e.result() == QDialog::Accepted;
      if (!accepted) e.cmdCancel->click();
    });
    MainForm().mnu_ID3_Click();
    ASSERT_EQ(dlg_->calls.size(), 1u);
    EXPECT_EQ(dlg_->calls[0].title, "Vyro ID3 Editor");
    EXPECT_EQ(dlg_->calls[0].style, dialogs::YesNo + dialogs::Exclamation + dialogs::DefaultButton2);
    const std::string& prompt = dlg_->calls[0].prompt;
    EXPECT_NE(prompt.find("Title, Album"), std::string::npos) << prompt;
    EXPECT_EQ(prompt.find("Artist"), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("\"?\""), std::string::npos) << prompt;
    if (answer == dialogs::No) {
      EXPECT_FALSE(accepted) << "the editor stays open";
      EXPECT_EQ(test::readFile(file), before);
    } else {
      EXPECT_TRUE(accepted);
      cIDV3 tag;
      tag.Filename(file.string());
      EXPECT_EQ(tag.Title(), "?????? ?????");
      EXPECT_EQ(tag.Artist(), "Caf\u00e9 Band");
      EXPECT_EQ(tag.Album(), "???");
    }
  }
}

TEST_F(Id3Editor, AMissingFileGivesAnEmptyEditorAndWritesNothing) {
  SetCollection({{work_.path().string() + "/", "gone.mp3"}});
  Drive<frmID3Edit>([this](frmID3Edit& e) {
    EXPECT_EQ(e.txtFilename->text().toStdString(), work_.path().string() + "/gone.mp3");
    EXPECT_EQ(e.txtTitle->text(), "");
    EXPECT_EQ(e.cboGenre->currentText(), "Blues");
    EXPECT_EQ(e.lblInfo->text(), "");
    EXPECT_EQ(e.txtTitle->maxLength(), 30);
    EXPECT_EQ(e.txtYear->maxLength(), 4);
    EXPECT_EQ(e.txtComment->maxLength(), 30);
    e.cmdSave->click();
  });
  MainForm().mnu_ID3_Click();
  EXPECT_FALSE(fs::exists(work_ / "gone.mp3"));
  EXPECT_TRUE(dlg_->calls.empty());
}

TEST_F(Id3Editor, ThePreviewLetsGoOfTheFileAroundTheWriteAndPlaysItAgain) {
  const fs::path file = Copy("tone.mp3");
  media::sim::Clip clip;
  clip.duration = 2;
  world_.addClip(QString::fromStdString(file.string()), clip);
  media::MediaPlayer* preview = MainForm().Med_Preview;
  preview->setFileName(QString::fromStdString(file.string()));
  preview->Pause();
  Drive<frmID3Edit>([](frmID3Edit& e) { e.cmdSave->click(); });
  MainForm().mnu_ID3_Click();
  // The paused clip plays again from its start, with the file written.
  EXPECT_EQ(preview->FileName().toStdString(), file.string());
  ASSERT_NE(preview->engine(), nullptr);
  EXPECT_FALSE(preview->engine()->paused());
  EXPECT_EQ(test::readFile(file).size(), fs::file_size(media_ / "tone.mp3"));
}

}  // namespace
}  // namespace vyro
