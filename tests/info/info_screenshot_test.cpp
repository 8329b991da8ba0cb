// The information windows on a real X display (run under Xvfb) with their real backends: the help
// page in Qt WebEngine (its title, its links followed by mouse clicks on the page, Back and
// Forward), frmView playing a generated clip in its own player, and the About box after its waits.
// The screenshots go into the build tree.
#include "base/folders.h"
#include "base/opengl_driver.h"
#include "info/frm_config.h"
#include "info/frm_view.h"
#include "info/frm_vyro_web.h"
#include "info/info_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/mediaplayer/mediaplayer.h"
#include "platform/webview/webview.h"
#include "settings_windows/settings_windows_state.h"
#include "shell/windows.h"
#include "store/collection.h"
#include "support/held_widget.h"
#include "support/main_window_fixture.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace vyro {
namespace {

namespace fs = std::filesystem;

// The bound of every wait below: the web engine on a loaded machine, in the sanitizer build, takes
// many times its usual time to load and draw a page.
constexpr int kWaitMs = 60000;

// The window as it shows on the display: its own native window, with what its children draw.
QImage Grab(QWidget& w) {
  QCoreApplication::processEvents();
  return w.screen()->grabWindow(w.winId()).toImage();
}

// The web window's page view.
QWebEngineView* PageView(info::frmVyroWeb& w) {
  return qobject_cast<QWebEngineView*>(w.brwWebBrowser->engine()->view());
}

// Runs a script in the page and waits for its result (invalid when none came).
QVariant RunScript(QWebEngineView& view, const QString& script) {
  struct Result {
    bool done = false;
    QVariant value;
  };
  auto result = std::make_shared<Result>();
  view.page()->runJavaScript(script, [result](const QVariant& v) {
    result->value = v;
    result->done = true;
  });
  test::waitFor([&] { return result->done; }, kWaitMs);
  return result->value;
}

double ScrollY(QWebEngineView& view) { return RunScript(view, "window.scrollY").toDouble(); }

// The share of sampled pixels that differ from the top left one: a drawn window has many.
double Detail(const QImage& img) {
  int varied = 0, all = 0;
  const QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3, ++all) varied += img.pixel(x, y) != first;
  return all ? double(varied) / all : 0;
}

// Clicks the link that `selector` finds where it shows on the page, as the user does: the mouse
// moves over it and clicks in the widget that takes the page's input. The view is read again after
// the script's wait.
::testing::AssertionResult ClickLink(const test::Held<QWebEngineView>& view, const QString& selector) {
  // A page that a loaded machine has not yet laid out and drawn lets a click fall through: the
  // click waits until the page is complete and the display shows the link.
  QVariantList r;
  const bool drawn = test::waitFor(
      [&] {
        if (!view || RunScript(*view, "document.readyState").toString() != "complete") return false;
        r = RunScript(*view, "(function() { const e = document.querySelector(\"" + selector +
                                 "\"); if (!e) return []; const r = e.getBoundingClientRect();"
                                 " return [r.left, r.top, r.width, r.height]; })()")
                .toList();
        if (r.size() != 4 || !view) return true;  // no such link, or no view: said below
        QCoreApplication::processEvents();
        const QPoint corner = view->mapToGlobal(QPoint(qRound(r[0].toDouble()), qRound(r[1].toDouble())));
        const QImage link = view->screen()
                                ->grabWindow(0, corner.x(), corner.y(), qRound(r[2].toDouble()), qRound(r[3].toDouble()))
                                .toImage();
        return !link.isNull() && Detail(link) > 0.02;
      },
      kWaitMs);
  if (!view) return ::testing::AssertionFailure() << "the page view went";
  if (r.size() != 4) return ::testing::AssertionFailure() << "no link " << selector.toStdString() << " on the page";
  if (!drawn) return ::testing::AssertionFailure() << "the page was not complete with its link drawn";
  const QPoint middle(qRound(r[0].toDouble() + r[2].toDouble() / 2), qRound(r[1].toDouble() + r[3].toDouble() / 2));
  const test::Held<QWidget> input(view->focusProxy(), "the page view's input widget");
  if (!input) return ::testing::AssertionFailure() << "the page view has no input widget";
  const QPoint at = input->mapFrom(view.get(), middle);
  if (!input->rect().contains(at))
    return ::testing::AssertionFailure() << "the link is outside the view at " << at.x() << "," << at.y();
  QTest::mouseMove(input.get(), at);
  QTest::mouseClick(input.get(), Qt::LeftButton, Qt::NoModifier, at);
  return ::testing::AssertionSuccess();
}

class OnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under Xvfb with QT_QPA_PLATFORM=xcb";
    prog_ = test::UseProgramFolders(dir_.path());
  }
  test::TempDir dir_;
  fs::path prog_;
  dialogs::ScopedSimulation dlg_;
};

TEST_F(OnDisplay, TheHelpPageInTheWebEngineItsLinksThenBackAndForward) {
  const fs::path help = prog_ / "Vyrohlp.htm";
  ASSERT_TRUE(fs::exists(help)) << "the help page is shipped into the program folder";
  const std::string helpUrl = QUrl::fromLocalFile(QString::fromStdString(help.string())).toString().toStdString();
  gWebURL = ProgramFolderText() + "Vyrohlp.htm";
  frmVyroWeb().Show(false);
  // The web window and its page view: a page or a command may unload the window meanwhile.
  const test::Held<info::frmVyroWeb> w(info::LoadedWebWindow(), "the web window");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Mode(), info::WebMode::Help);
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Vyro Viewer Help"; }, 60000))
      << w->windowTitle().toStdString();
  const test::Held<QWebEngineView> view(PageView(*w), "the web window's page view");
  ASSERT_TRUE(view);
  ASSERT_TRUE(test::waitFor([&] { return view->focusProxy() && view->focusProxy()->isVisible(); }, kWaitMs));
  // The page is judged once the display shows it drawn.
  QImage page;
  EXPECT_TRUE(test::waitFor([&] { return w && Detail(page = Grab(*w)) > 0.05; }, kWaitMs)) << Detail(page);
  EXPECT_TRUE(page.save("info-help-page.png"));

  // A link of the page's contents, clicked: the page moves to its section, and the address box
  // shows the section's address.
  const std::string keysUrl = helpUrl + "#keys";
  ASSERT_TRUE(ClickLink(view, "a[href='#keys']"));
  ASSERT_TRUE(test::waitFor([&] { return w->brwWebBrowser->LocationURL().toStdString() == keysUrl; }, kWaitMs))
      << w->brwWebBrowser->LocationURL().toStdString();
  ASSERT_TRUE(test::waitFor([&] { return !w->History().empty() && w->History().front() == keysUrl; }, kWaitMs))
      << testing::PrintToString(w->History());
  const double keysAt = ScrollY(*view);
  EXPECT_GT(keysAt, 100);
  EXPECT_EQ(w->windowTitle(), "Vyro Viewer Help");
  test::waitFor([] { return false; }, 500);
  EXPECT_TRUE(Grab(*w).save("info-help-keys.png"));
  w->tbToolBar_ButtonClick("Back");
  ASSERT_TRUE(test::waitFor([&] { return w->brwWebBrowser->LocationURL().toStdString() == helpUrl; }, kWaitMs))
      << w->brwWebBrowser->LocationURL().toStdString();
  EXPECT_TRUE(test::waitFor([&] { return ScrollY(*view) < keysAt; }, 10000));
  w->tbToolBar_ButtonClick("Forward");
  ASSERT_TRUE(test::waitFor([&] { return w->brwWebBrowser->LocationURL().toStdString() == keysUrl; }, kWaitMs))
      << w->brwWebBrowser->LocationURL().toStdString();
  EXPECT_TRUE(test::waitFor([&] { return ScrollY(*view) == keysAt; }, 10000));

  // A link to another page, clicked: two pages of our own, A links to B.
  const fs::path a = dir_.path() / "a.htm", b = dir_.path() / "b.htm";
  std::ofstream(a) << "<html><head><title>Page A</title></head><body style='margin:40px'>"
                      "<a id='go' href='b.htm' style='font-size:40px'>to B</a></body></html>";
  std::ofstream(b) << "<html><head><title>Page B</title></head><body><h1>B</h1></body></html>";
  const std::string aUrl = QUrl::fromLocalFile(QString::fromStdString(a.string())).toString().toStdString();
  const std::string bUrl = QUrl::fromLocalFile(QString::fromStdString(b.string())).toString().toStdString();
  w->cboAddress->setEditText(QString::fromStdString(a.string()));
  w->cboAddress_KeyPress(13);
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page A"; }, kWaitMs)) << w->windowTitle().toStdString();
  ASSERT_TRUE(ClickLink(view, "#go"));
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page B"; }, kWaitMs)) << w->windowTitle().toStdString();
  EXPECT_EQ(w->History().front(), bUrl);
  w->tbToolBar_ButtonClick("Back");
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page A"; }, kWaitMs)) << w->windowTitle().toStdString();
  EXPECT_EQ(w->History().front(), aUrl);
  w->tbToolBar_ButtonClick("Forward");
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Page B"; }, kWaitMs)) << w->windowTitle().toStdString();
  EXPECT_EQ(w->History().front(), bUrl);
  test::waitFor([] { return false; }, 500);
  EXPECT_TRUE(Grab(*w).save("info-web-page-b.png"));

  // An address the window does not open: a message in the window, the window still usable.
  w->cboAddress->setEditText("ftp://example.com/file");
  w->cboAddress_KeyPress(13);
  EXPECT_FALSE(w->lblRefused->isHidden());
  EXPECT_TRUE(Grab(*w).save("info-web-refused.png"));
  frmVyroWeb().Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page that names itself only after its load has finished (here its script, a moment after the
// load) gives the window that name: the window does not keep the name it read at the load's end.
TEST_F(OnDisplay, APageThatNamesItselfAfterItsLoadNamesTheWindow) {
  const fs::path late = dir_.path() / "late.htm";
  std::ofstream(late) << "<html><head><title>Early</title></head><body><h1>Late</h1><script>"
                         "window.addEventListener('load', function() {"
                         " setTimeout(function() { document.title = 'Named late'; }, 300); });"
                         "</script></body></html>";
  gWebURL = late.string();
  frmVyroWeb().Show(false);
  const test::Held<info::frmVyroWeb> w(info::LoadedWebWindow(), "the web window");
  ASSERT_TRUE(w);
  ASSERT_TRUE(test::waitFor([&] { return !w || w->windowTitle() == "Named late"; }, kWaitMs))
      << w->windowTitle().toStdString();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->brwWebBrowser->Busy());
  frmVyroWeb().Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OnDisplay, ALocalPageReadsNoOtherFileAndNoPageSendsTheWindowToAProgramResource) {
  // The help page, a page of our own from disk, still shows.
  gWebURL = ProgramFolderText() + "Vyrohlp.htm";
  frmVyroWeb().Show(false);
  // The web window and its page view: a page or a command may unload the window meanwhile.
  const test::Held<info::frmVyroWeb> w(info::LoadedWebWindow(), "the web window");
  ASSERT_TRUE(w);
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Vyro Viewer Help"; }, 60000))
      << w->windowTitle().toStdString();
  const test::Held<QWebEngineView> view(PageView(*w), "the web window's page view");
  ASSERT_TRUE(view);
  EXPECT_EQ(RunScript(*view, "document.querySelectorAll('h2').length > 3").toBool(), true);

  // A page opened from disk whose script reads a file beside it, a file elsewhere and a page of a
  // site: each read is refused. Its title tells what each read gave.
  test::LoopbackHttpServer server;
  server.route("/data.txt", {200, "OK", "a site's data"});
  const fs::path page = dir_.path() / "reader.htm", beside = dir_.path() / "secret.txt",
                 elsewhere = dir_.path() / "other" / "elsewhere.txt";
  fs::create_directories(elsewhere.parent_path());
  std::ofstream(beside) << "the user's secret";
  std::ofstream(elsewhere) << "another file of the user's";
  const QString elsewhereUrl = QUrl::fromLocalFile(QString::fromStdString(elsewhere.string())).toString();
  std::ofstream(page) << "<html><head><title>reading</title></head><body><script>\n"
                         "function read(u) { return new Promise(done => { try { const x = new XMLHttpRequest();"
                         " x.open('GET', u); x.onload = () => done('read:' + x.responseText.length);"
                         " x.onerror = () => done('refused'); x.send(); } catch (e) { done('refused'); } }); }\n"
                         "Promise.all([read('secret.txt'), read('"
                      << elsewhereUrl.toStdString() << "'), read('" << server.url("/data.txt")
                      << "')]).then(v => { document.title = 'done ' + v.join(' '); });\n"
                         "</script></body></html>";
  w->cboAddress->setEditText(QString::fromStdString(page.string()));
  w->cboAddress_KeyPress(13);
  ASSERT_TRUE(test::waitFor([&] { return view->title().startsWith("done"); }, 60000)) << view->title().toStdString();
  EXPECT_EQ(view->title().toStdString(), "done refused refused refused");

  // A page of a site that sends the window to a resource of the program (neither a web address
  // nor a page from disk): the window stays on the page and says why, as the address box does.
  server.route("/mover.htm", {200, "OK",
                              "<html><head><title>Mover</title></head><body><script>"
                              "location.href = 'qrc:/vyro/nothing.htm';</script></body></html>",
                              "text/html"});
  const std::string mover = server.url("/mover.htm");
  w->cboAddress->setEditText(QString::fromStdString(mover));
  w->cboAddress_KeyPress(13);
  ASSERT_TRUE(test::waitFor(
      [&] { return !w->lblRefused->isHidden() || w->brwWebBrowser->LocationURL().startsWith("qrc:"); }, 60000))
      << w->brwWebBrowser->LocationURL().toStdString();
  EXPECT_FALSE(w->lblRefused->isHidden()) << "the window went to " << w->brwWebBrowser->LocationURL().toStdString();
  EXPECT_TRUE(w->lblRefused->text().contains("qrc:/vyro/nothing.htm")) << w->lblRefused->text().toStdString();
  EXPECT_EQ(w->brwWebBrowser->LocationURL().toStdString(), mover);
  // The message stays once the page's own load has ended.
  ASSERT_TRUE(test::waitFor([&] { return !w->brwWebBrowser->Busy(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->lblRefused->isHidden());
  EXPECT_TRUE(Grab(*w).save("info-web-resource-refused.png"));
  // Back on the help page, the page shows again.
  w->tbToolBar_ButtonClick("Home");
  ASSERT_TRUE(test::waitFor([&] { return w->windowTitle() == "Vyro Viewer Help"; }, 60000))
      << w->windowTitle().toStdString();
  EXPECT_TRUE(w->lblRefused->isHidden());
  frmVyroWeb().Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OnDisplay, PropertiesOfAGeneratedClipPlayingInItsOwnPlayer) {
  const fs::path media = test::mediaDir();
  Movie m;
  m.Path(media.string() + "/");
  m.MovieName("clip.mpg");
  m.FType("MPEG Movie");
  m.Size(std::to_string(fs::file_size(media / "clip.mpg")));
  m.DurationTime(Variant::Double(2));
  m.DurationFrames(Variant::Double(50));
  m.Notes(Variant(std::string("A test pattern\xC2\xAC~with a tone")));
  gMovies.Clear();
  gMovies.Add(std::move(m));
  gCurMovieIdx = 1;
  // The entry is the current one, as the Media Properties command leaves it.
  SetMainWindow(&MainForm());
  MainForm().filList->addItem("clip.mpg");
  MainForm().filList->setCurrentRow(0);
  gSettings.DisplayColor("&H0000FFFF&");
  bool playing = false;
  QImage shot;
  dlg_->onModal = [&](QDialog& d) {
    auto& v = static_cast<info::frmView&>(d);
    QCoreApplication::processEvents();
    playing = test::waitFor([&] { return v.Med_Play->PlayPositionSeconds() > 0.3; }, kWaitMs);
    shot = Grab(v);
    v.Command1_Click();
  };
  info::frmView v;
  v.show();
  dialogs::ShowModal(v);
  EXPECT_TRUE(playing);
  EXPECT_TRUE(shot.save("info-properties.png"));
  EXPECT_GT(Detail(shot), 0.05);
  gMovies.Clear();
  SetMainWindow(nullptr);
  UnloadMainForm();
}

TEST_F(OnDisplay, TheAboutBoxAfterItsWaits) {
  gSettings.NoofUses(7);
  gSettings.UserName("Test User");
  info::frmConfig a;
  a.cmdOK->show();
  a.cmdOK->setEnabled(false);
  a.show();
  ASSERT_TRUE(test::waitFor([&] { return a.Label1->y() == 0 && a.Label1->x() < a.width(); }, kWaitMs));
  EXPECT_TRUE(a.isVisible());
  EXPECT_TRUE(a.Label1->text().contains("0007"));
  const QImage shot = Grab(a);
  EXPECT_TRUE(shot.save("info-about.png"));
  EXPECT_GT(Detail(shot), 0.05);
  a.cmdOK_MouseUp();
  EXPECT_FALSE(a.isVisible());
}

}  // namespace
}  // namespace vyro

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  vyro::KeepOpenGlDriverLoaded();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
