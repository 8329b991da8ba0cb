/*
 * Shows the settings of an AVI to MPEG conversion in a dialog and launches an external encoder
 * with them. The values live in m_settings: UpdateData(true) reads the controls into it and
 * UpdateData(false) writes them back, so a handler that derives one value from another reads,
 * alters m_settings and then writes. Meanwhile m_exchanging keeps the handlers for the bitrate
 * texts and the audio method from answering the code's own writes. A start checks the settings,
 * builds the command and hands the running encoder to a window of its own. RunConverter shows the
 * dialog, then waits until the encoder windows are closed.
 */
#include "converter/converter_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>

#include "base/folders.h"
#include "base/plain_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"

namespace vyro::converter {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Sets a flag for the length of a scope.
class FlagScope {
 public:
  // The old value is put back rather than false, because scopes nest: fillBitrateList runs inside
  // UpdateData, and the flag must stay set until the outer scope ends.
  explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = old_; }

 private:
  bool& flag_;
  bool old_;
};

// Sorts a failed launch by the wording of its error text, so it depends on that wording; a text
// that matches none of the phrases counts as Other.
LaunchFailure FailureOf(const std::string& error) {
  if (error.find("not found") != std::string::npos ||
      error.find("No such file") != std::string::npos)
    return LaunchFailure::NotFound;
  if (error.find("Exec format error") != std::string::npos) return LaunchFailure::BadFormat;
  return LaunchFailure::Other;
}

// Where the minimised dialog draws an icon of `icon` size in a client area of `client` size:
// centred, the odd pixel going to the right and below.
QPoint MinimisedIconPlace(const QSize& client, const QSize& icon) {
  // A client 101 wide and an icon 32 wide give (101 - 32 + 1) / 2 = 35, which leaves 34 on the
  // right.
  return {(client.width() - icon.width() + 1) / 2, (client.height() - icon.height() + 1) / 2};
}

}  // namespace

// Drawn once, on the first call, and shared by later ones. A QPixmap needs the application object,
// so the first call must come after that exists.
QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A strip of film turning into a disc.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    p.drawRoundedRect(2, 6, 18, 20, 2, 2);
    p.setBrush(QColor(230, 230, 230));
    // Five pairs of holes, at y = 8, 12, 16, 20 and 24, down both edges of the strip.
    for (int y = 8; y < 26; y += 4) {
      p.drawRect(4, y, 2, 2);
      p.drawRect(16, y, 2, 2);
    }
    p.setBrush(QColor(80, 160, 230));
    p.drawRect(7, 9, 8, 14);
    p.setBrush(QColor(200, 60, 50));
    p.drawPolygon(QPolygon({QPoint(18, 12), QPoint(24, 16), QPoint(18, 20)}));
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QPoint(26, 24), 6, 6);
    p.setBrush(QColor(40, 40, 48));
    p.drawEllipse(QPoint(26, 24), 2, 2);
    return QIcon(pm);
  }();
  return icon;
}

CConverterDlg::CConverterDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Vyro AVI to MPEG Convertor");
  setWindowIcon(ProgramIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Comes before the rest, because the lookups by id find nothing until the controls are
  // registered.
  buildControls();
  // The lists are filled and the defaults written before the dialog is shown.
  {
    // The first item added to an empty combo box becomes its current one and signals a change;
    // without the flag, OnAudioMethodChanged would run on half-filled lists.
    FlagScope exchanging(m_exchanging);
    for (const std::string& r : FrameRateList()) combo(id::FrameRate)->addItem(q(r));
    for (const std::string& m : AudioMethodList()) combo(id::AudioMethod)->addItem(q(m));
    fillBitrateList(1);
  }
  // Selects the rows and writes the texts held in m_settings. If the method it shows is the first
  // one, it also refills the bitrate list, which was filled for method 1 above.
  UpdateData(false);
  applyInitialEnabling();
}

// Creates the controls, lays them out and connects them. The small helpers register each control
// under its id in m_controls, through which the other methods reach it. Controls start as children
// of the dialog, and adding them to the layout of a group box makes them children of that box.
void CConverterDlg::buildControls() {
  auto addEdit = [this](int cid) {
    auto* e = new QLineEdit(this);
    m_controls[cid] = e;
    return e;
  };
  auto addCheck = [this](int cid, const char* text) {
    auto* c = new QCheckBox(text, this);
    m_controls[cid] = c;
    return c;
  };
  auto addCombo = [this](int cid) {
    auto* c = new QComboBox(this);
    m_controls[cid] = c;
    return c;
  };
  auto addButton = [this](int cid, const char* text) {
    auto* b = new QPushButton(text, this);
    // A push button in a QDialog is auto-default unless told otherwise and would take the Enter
    // key when it has the focus. Only the start button gets this back below.
    b->setAutoDefault(false);
    m_controls[cid] = b;
    return b;
  };
  auto numberEdit = [&](int cid) {
    QLineEdit* e = addEdit(cid);
    e->setMaximumWidth(70);
    return e;
  };

  // Filenames.
  auto* files = new QGroupBox("Filenames", this);
  auto* fg = new QGridLayout(files);
  fg->addWidget(new PlainLabel("Input AVI", files), 0, 0);
  fg->addWidget(addEdit(id::InputAvi), 0, 1);
  QPushButton* browse = addButton(id::BrowseInput, "");
  browse->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  browse->setToolTip("Choose the input AVI file");
  browse->setFixedSize(28, 26);
  fg->addWidget(browse, 0, 2);
  fg->addWidget(new PlainLabel("Output\nMPEG", files), 1, 0);
  fg->addWidget(addEdit(id::OutputMpeg), 1, 1, 1, 2);
  fg->addWidget(addCheck(id::UseParamFile, " Parameter file"), 2, 0);
  fg->addWidget(addEdit(id::ParamFile), 2, 1, 1, 2);

  // Video stream.
  auto* video = new QGroupBox("Video Stream", this);
  auto* vg = new QGridLayout(video);
  vg->addWidget(addCheck(id::Crop, " Crop video"), 0, 0, 1, 4);
  vg->addWidget(new PlainLabel("Width", video), 1, 0);
  vg->addWidget(numberEdit(id::CropWidth), 1, 1);
  vg->addWidget(new PlainLabel("Height", video), 1, 2);
  vg->addWidget(numberEdit(id::CropHeight), 1, 3);
  vg->addWidget(addCheck(id::ForceFrameRate, " Force frame rate:"), 2, 0, 1, 2);
  vg->addWidget(addCombo(id::FrameRate), 2, 2, 1, 2);
  vg->addWidget(addCheck(id::VideoOnly, "Video-only MPEG (no audio)"), 3, 0, 1, 4);
  vg->setRowStretch(4, 1);

  // Audio stream.
  auto* audio = new QGroupBox("Audio Stream", this);
  auto* ag = new QGridLayout(audio);
  ag->addWidget(new PlainLabel("Method", audio), 0, 0);
  ag->addWidget(addCombo(id::AudioMethod), 0, 1);
  ag->addWidget(new PlainLabel("Bitrate", audio), 1, 0);
  ag->addWidget(addCombo(id::AudioBitrate), 1, 1);
  ag->addWidget(new PlainLabel("kbits/s", audio), 1, 2);
  ag->addWidget(addCheck(id::JointStereo, " Joint-stereo encoding"), 2, 0, 1, 3);
  ag->setRowStretch(3, 1);

  // System stream.
  auto* system = new QGroupBox("System stream", this);
  auto* sg = new QGridLayout(system);
  sg->addWidget(new PlainLabel("Bitrate", system), 0, 0);
  sg->addWidget(numberEdit(id::SystemKbit), 0, 1);
  sg->addWidget(new PlainLabel("kbits/s", system), 0, 2);
  sg->addWidget(numberEdit(id::SystemKbyte), 1, 1);
  sg->addWidget(new PlainLabel("kbytes/s", system), 1, 2);
  sg->setRowStretch(2, 1);

  // More details.
  auto* more = new QGroupBox("More Details", this);
  auto* mg = new QGridLayout(more);
  mg->addWidget(addCheck(id::IgnoreErrors, " Ignore AVI encoding errors"), 0, 0, 1, 2);
  mg->addWidget(addCheck(id::VideoCD, " Create MPEG for Video-CD"), 1, 0, 1, 2);
  mg->addWidget(new PlainLabel("Motion Search Magnitude", more), 2, 0);
  mg->addWidget(numberEdit(id::MotionSearch), 2, 1);
  mg->addWidget(new PlainLabel("VBV buffer size", more), 3, 0);
  mg->addWidget(numberEdit(id::VbvBufferSize), 3, 1);
  mg->setRowStretch(4, 1);

  // Buttons and the program icon.
  QPushButton* start = addButton(id::StartConversion, "&Start Conversion");
  start->setAutoDefault(true);
  start->setDefault(true);
  QPushButton* restore = addButton(id::RestoreDefaults, "Restore &Default values");
  QPushButton* about = addButton(id::About, "&About");
  QPushButton* exitButton = addButton(id::Exit, "&Exit");
  auto* icon = new PlainLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));

  // Not registered in m_controls, so applyInitialEnabling leaves it alone. It stays empty until a
  // start has built a command.
  m_commandLine = new PlainLabel(this);
  m_commandLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_commandLine->setWordWrap(true);

  auto* grid = new QGridLayout;
  grid->addWidget(files, 0, 0, 1, 2);
  grid->addWidget(video, 1, 0);
  grid->addWidget(audio, 1, 1);
  grid->addWidget(system, 2, 0);
  grid->addWidget(more, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start);
  buttons->addWidget(restore);
  buttons->addWidget(about);
  buttons->addWidget(exitButton);
  buttons->addStretch();
  buttons->addWidget(icon);
  auto* top = new QVBoxLayout(this);
  // A modal frame: the dialog keeps the size its controls give it.
  top->setSizeConstraint(QLayout::SetFixedSize);
  top->addLayout(grid);
  top->addLayout(buttons);
  top->addWidget(m_commandLine);

  connect(browse, &QPushButton::clicked, this, [this] { OnBrowseInput(); });
  // The check boxes use clicked, which a setChecked call from code does not emit, so their
  // handlers need no guard. The textChanged and currentIndexChanged signals below come from code
  // as well, so those handlers test m_exchanging first.
  connect(check(id::Crop), &QCheckBox::clicked, this, [this] { OnCropClicked(); });
  connect(check(id::UseParamFile), &QCheckBox::clicked, this, [this] { OnParamFileClicked(); });
  connect(check(id::ForceFrameRate), &QCheckBox::clicked, this, [this] { OnForceFrameRateClicked(); });
  connect(check(id::VideoOnly), &QCheckBox::clicked, this, [this] { OnVideoOnlyClicked(); });
  connect(check(id::VideoCD), &QCheckBox::clicked, this, [this] { OnVideoCDClicked(); });
  connect(edit(id::SystemKbit), &QLineEdit::textChanged, this, [this] {
    if (!m_exchanging) OnKbitChanged();
  });
  connect(edit(id::SystemKbyte), &QLineEdit::textChanged, this, [this] {
    if (!m_exchanging) OnKbyteChanged();
  });
  connect(combo(id::AudioMethod), &QComboBox::currentIndexChanged, this, [this] {
    if (!m_exchanging) OnAudioMethodChanged();
  });
  connect(start, &QPushButton::clicked, this, [this] { OnStartConversion(); });
  connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
  connect(about, &QPushButton::clicked, this, [this] { OnAbout(); });
  connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives nullptr for an id that was not registered. The typed lookups below also give nullptr when
// the control is of another class, so a caller must pair the id with the right one.
QWidget* CConverterDlg::control(int controlId) const {
  auto it = m_controls.find(controlId);
  return it == m_controls.end() ? nullptr : it->second;
}
QLineEdit* CConverterDlg::edit(int controlId) const { return qobject_cast<QLineEdit*>(control(controlId)); }
QCheckBox* CConverterDlg::check(int controlId) const { return qobject_cast<QCheckBox*>(control(controlId)); }
QComboBox* CConverterDlg::combo(int controlId) const { return qobject_cast<QComboBox*>(control(controlId)); }
QPushButton* CConverterDlg::button(int controlId) const { return qobject_cast<QPushButton*>(control(controlId)); }

std::string CConverterDlg::shownCommandLine() const { return m_commandLine->text().toStdString(); }

// Each id must belong to a registered control, since the pointer is used without a test.
void CConverterDlg::enableControls(std::initializer_list<int> ids, bool enabled) {
  for (int cid : ids) control(cid)->setEnabled(enabled);
}

// Enables everything and then disables the fields that wait for a check box. It does not look at
// m_settings. The force frame rate box is itself disabled, as it becomes available when video-only
// is clicked on.
void CConverterDlg::applyInitialEnabling() {
  for (auto& [cid, w] : m_controls) w->setEnabled(true);
  enableControls({id::ForceFrameRate, id::FrameRate, id::CropWidth, id::CropHeight, id::ParamFile}, false);
}

// Refilling loses the selected rate and leaves the first row current, so callers write the wanted
// index afterwards.
void CConverterDlg::fillBitrateList(int32_t method) {
  FlagScope exchanging(m_exchanging);
  QComboBox* list = combo(id::AudioBitrate);
  list->clear();
  for (const std::string& r : BitrateListFor(method)) list->addItem(q(r));
  // Remembered as 0 or 1, the same reduction UpdateData makes, so that the two can be compared;
  // any index other than 0 counts as 1.
  m_listMethod = method == 0 ? 0 : 1;
}

void CConverterDlg::showMessage(const std::string& text, int32_t style) {
  dialogs::MsgBox(text, style, kProgramTitle);
}

// With true, reads the controls into m_settings, and on a value that is refused shows the message,
// puts the focus on that control and returns false. With false, writes m_settings to the controls
// and returns true. The flag is held throughout, so the writes set off no recalculation.
bool CConverterDlg::UpdateData(bool saveAndValidate) {
  FlagScope exchanging(m_exchanging);
  if (saveAndValidate) {
    ControlReader r{
        [this](int cid) { return static_cast<int32_t>(combo(cid)->currentIndex()); },
        [this](int cid) { return edit(cid)->text().toStdString(); },
        [this](int cid) { return static_cast<int32_t>(check(cid)->isChecked() ? 1 : 0); }};
    auto failure = ReadControls(m_settings, r);
    if (!failure) return true;
    showMessage(failure->message, dialogs::OKOnly + dialogs::Exclamation);
    QWidget* w = control(failure->controlId);
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    return false;
  }
  ControlWriter w{
      [this](int cid, int32_t index) {
        QComboBox* c = combo(cid);
        // An index outside the list selects nothing, which the combo box expresses as -1.
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
      },
      [this](int cid, const std::string& text) {
        QLineEdit* e = edit(cid);
        // An equal text is not written again: setText moves the cursor to the end, which would
        // disturb someone typing in the middle of a field, as the bitrate handlers write back
        // after each change.
        if (e->text().toStdString() != text) e->setText(q(text));
      },
      [this](int cid, int32_t value) { check(cid)->setChecked(value != 0); }};
  WriteControls(m_settings, w);
  // The bitrate list holds the rates of the method shown. A method change whose re-read failed
  // before the method's row puts the old method back; refill the list for it, so the rate shown
  // is the rate a start uses.
  const int32_t shownMethod = combo(id::AudioMethod)->currentIndex() == 0 ? 0 : 1;
  if (shownMethod != m_listMethod) {
    fillBitrateList(shownMethod);
    // Written a second time because the refill has just put the list back on its first row.
    w.listIndex(id::AudioBitrate, m_settings.audioBitrateIndex);
  }
  return true;
}

// A cancelled file dialog changes nothing. A chosen file sets the input name and also replaces the
// output name with the one derived from it.
void CConverterDlg::OnBrowseInput() {
  dialogs::FileDialogRequest r;
  r.filter = "AVI files|*.avi|All files|*.*";
  r.mustExist = true;
  r.initialFolder = WorkingStartFolder().string();
  auto chosen = dialogs::current().openFile(r);
  if (!chosen || chosen->files.empty()) return;
  // Reads what was typed in the other controls first, since the write below sets all of them from
  // m_settings and would otherwise undo those edits.
  UpdateData(true);
  m_settings.inputAvi = chosen->files.front();
  m_settings.outputMpeg = OutputNameFor(m_settings.inputAvi);
  UpdateData(false);
}

void CConverterDlg::OnCropClicked() {
  const bool on = check(id::Crop)->isChecked();
  enableControls({id::CropWidth, id::CropHeight}, on);
}

void CConverterDlg::OnParamFileClicked() {
  enableControls({id::ParamFile}, check(id::UseParamFile)->isChecked());
}

void CConverterDlg::OnForceFrameRateClicked() {
  enableControls({id::FrameRate}, check(id::ForceFrameRate)->isChecked());
}

// Video-only turns the audio controls off and makes the force frame rate box available, unticked.
// As unticking it from code emits no clicked signal, OnForceFrameRateClicked does not run, and the
// frame rate list has to be disabled here.
void CConverterDlg::OnVideoOnlyClicked() {
  if (check(id::VideoOnly)->isChecked()) {
    enableControls({id::ForceFrameRate}, true);
    check(id::ForceFrameRate)->setChecked(false);
    enableControls({id::FrameRate, id::AudioMethod, id::AudioBitrate, id::JointStereo}, false);
  } else {
    enableControls({id::ForceFrameRate, id::FrameRate}, false);
    enableControls({id::AudioMethod, id::AudioBitrate, id::JointStereo}, true);
  }
}

// Changes only which controls can be used. The values in them stay, and UpdateData still reads the
// disabled ones.
void CConverterDlg::OnVideoCDClicked() {
  if (check(id::VideoCD)->isChecked()) {
    enableControls({id::VideoOnly, id::ForceFrameRate, id::FrameRate, id::Crop, id::CropWidth,
                id::CropHeight, id::AudioMethod, id::AudioBitrate, id::JointStereo, id::SystemKbit,
                id::SystemKbyte, id::VbvBufferSize},
               false);
  } else {
    enableControls({id::VideoOnly, id::Crop, id::AudioMethod, id::AudioBitrate, id::JointStereo,
                id::SystemKbit, id::SystemKbyte, id::VbvBufferSize},
               true);
  }
}

// Runs at each change of the text. The kbyte field is rewritten while UpdateData holds the flag,
// so OnKbyteChanged does not answer; otherwise it would compute the kbit value back and overwrite
// what is being typed.
void CConverterDlg::OnKbitChanged() {
  UpdateData(true);
  m_settings.systemKbyte = KbyteFromKbit(m_settings.systemKbit);
  UpdateData(false);
}

// The mirror of OnKbitChanged, with the kbyte field leading.
void CConverterDlg::OnKbyteChanged() {
  UpdateData(true);
  m_settings.systemKbit = KbitFromKbyte(m_settings.systemKbyte);
  UpdateData(false);
}

// The list is refilled before the controls are read, so that the bitrate index read belongs to the
// new method's rates. The settings are then adjusted to the new method and written back, which
// also selects the row in the refilled list.
void CConverterDlg::OnAudioMethodChanged() {
  fillBitrateList(combo(id::AudioMethod)->currentIndex());
  UpdateData(true);
  ApplyAudioMethodChange(m_settings);
  UpdateData(false);
}

void CConverterDlg::OnRestoreDefaults() {
  m_settings = ConverterSettings{};
  // The list and the enabled states follow the restored settings, so what is shown is what a
  // start uses.
  fillBitrateList(m_settings.audioMethodIndex);
  applyInitialEnabling();
  // Has to follow the refill, which leaves the first rate selected; this selects the default one.
  UpdateData(false);
}

// Only a minimised dialog is drawn here, as a bare icon on the window's background colour; in any
// other state QDialog paints as usual.
void CConverterDlg::paintEvent(QPaintEvent* e) {
  if (!isMinimized()) {
    QDialog::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const QPixmap icon = ProgramIcon().pixmap(32, 32);
  // The size is taken in device-independent pixels, the unit of size(), so the icon is centred on
  // scaled screens too.
  p.drawPixmap(MinimisedIconPlace(size(), icon.deviceIndependentSize().toSize()), icon);
}

void CConverterDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
}

// Goes from reading the controls to a running encoder in steps, each of which can end the attempt:
// a refused value, a failed check, no encoder found, no consent to replace the output, or a failed
// launch. Nothing is started before the last step, and the dialog stays open in every case.
void CConverterDlg::OnStartConversion() {
  if (!UpdateData(true)) return;
  if (auto message = CheckStart(m_settings)) {
    showMessage(*message, dialogs::OKOnly + dialogs::Exclamation);
    return;
  }
  const EncoderCommand command = BuildCommand(m_settings);
  // Shown before the encoder is looked for, so the command can be read and copied even when no
  // encoder is found.
  m_commandLine->setText(q(command.line));
  const auto program = process::Locate(process::Tool::Encoder);
  if (!program) {
    showMessage(LaunchFailureMessage(LaunchFailure::NotFound), dialogs::OKOnly);
    return;
  }
  // The file the encoder writes (with no output name, the input's name with ".mpg") is replaced
  // only on the user's Yes; No leaves every value as it stands.
  const std::string& output = m_settings.outputMpeg;
  const std::string target = output.empty() ? OutputNameFor(m_settings.inputAvi) : output;
  if (!dialogs::AskBeforeReplacing({target}, kProgramTitle)) return;
  // The encoder runs in a window of its own, which shows what it writes and how it ended.
  auto* window = new EncoderWindow(target, command.line);
  process::WatchedStart started = process::StartWatched(*program, command.args, window->MakeWatch());
  if (!started.result.started) {
    // The window has not been shown or added to m_encoders yet, so it is deleted here.
    delete window;
    showMessage(LaunchFailureMessage(FailureOf(started.result.error)), dialogs::OKOnly);
    return;
  }
  // The run moves into the window, and this function must not use it afterwards.
  window->Started(std::move(started.run));
  // Held as a QPointer, which turns null when the window is deleted. Such entries stay in the
  // vector, and encoderWindows passes over them.
  m_encoders.emplace_back(window);
  window->show();
}

// Builds a fresh list at each call, leaving out windows that are deleted or closed, so a caller
// that has closed some must ask again.
std::vector<EncoderWindow*> CConverterDlg::encoderWindows() const {
  std::vector<EncoderWindow*> open;
  for (const QPointer<EncoderWindow>& w : m_encoders)
    if (w && !w->IsClosed()) open.push_back(w.data());
  return open;
}

// Closes the windows whose encoder has ended, then blocks until the user has closed those still
// running. The second call to encoderWindows leaves out the ones just closed.
void CConverterDlg::waitForEncoderWindows() {
  for (EncoderWindow* w : encoderWindows())
    if (!w->Running()) w->close();
  // Events are still handled in this loop, so the remaining windows keep working. Each Closed
  // signal checks whether a window is left, which needs IsClosed to be true already when the
  // signal is sent.
  QEventLoop loop;
  for (EncoderWindow* w : encoderWindows())
    connect(w, &EncoderWindow::Closed, &loop, [this, &loop] {
      if (encoderWindows().empty()) loop.quit();
    });
  // With no window open, no Closed signal would come to end the loop, so it must not be entered.
  if (!encoderWindows().empty()) loop.exec();
  // The runs their windows stopped end before the program does.
  process::FinishStopping();
}

// Entries whose window is already gone are null, and deleting null does nothing.
CConverterDlg::~CConverterDlg() {
  // A window still there goes with the dialog, and stops its encoder.
  for (const QPointer<EncoderWindow>& w : m_encoders) delete w.data();
}

// A fixed-size box with the program's icon and version text; OK is the default button, so Enter
// closes it.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString("About ") + kProgramTitle);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* icon = new PlainLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  auto* text = new PlainLabel("AVI to MPEG Convertor V 1.0\nCopyright (C) The Vyro developers", this);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  auto* top = new QVBoxLayout(this);
  // A modal frame: the dialog keeps the size its controls give it.
  top->setSizeConstraint(QLayout::SetFixedSize);
  top->addLayout(row);
  top->addWidget(ok, 0, Qt::AlignRight);
}

// Makes the main dialog, centred but not yet shown, and registers it as the parent for the message
// boxes and file dialogs. That registration is a plain pointer, so the caller must clear it before
// the dialog is destroyed.
std::unique_ptr<CConverterDlg> MakeMainDialog() {
  auto dlg = std::make_unique<CConverterDlg>();
  dialogs::setParentWindow(dlg.get());
  // The size has to be settled first, as the centring below is worked out from it.
  dlg->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // The available area leaves out task bars and docks, so the dialog is centred in the space
    // that is free.
    QRect area = screen->availableGeometry();
    QRect frame = dlg->frameGeometry();
    frame.moveCenter(area.center());
    dlg->move(frame.topLeft());
  }
  return dlg;
}

// Needs an existing QApplication. Returns 0 however the dialog was closed, since the result of
// exec is not used.
int RunConverter() {
  QApplication::setWindowIcon(ProgramIcon());
  auto dlg = MakeMainDialog();
  // The dialog holds the program until it closes, but leaves the encoders' windows usable.
  dlg->setWindowModality(Qt::WindowModal);
  // exec makes a dialog application-modal if no modality was chosen, so the choice above must come
  // before it.
  dlg->exec();
  // The dialog is hidden by now but still exists, because its destructor would delete the encoder
  // windows and stop their runs.
  dlg->waitForEncoderWindows();
  // Cleared while the dialog is still alive; it is destroyed when this function returns.
  dialogs::setParentWindow(nullptr);
  return 0;
}

}  // namespace vyro::converter
