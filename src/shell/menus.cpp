// The main window's six hidden menus, built from the menu table, and the lookup of their entries
// by name.
#include "shell/frm_file_open.h"
#include "shell/menu_table.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace vyro {
namespace {

QString Text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

}  // namespace

void FrmFileOpen::buildMenus() {
  // Every menu and entry exists from the start, with its caption, marks and state; the entries go
  // into their menus when the menus are first needed, which most starts never reach.
  std::map<std::string_view, QMenu*> byName;
  menuFill_.reserve(std::size(menus::Tree));
  for (const menus::Row& row : menus::Tree) {
    const QString caption = Text(row.caption), name = Text(row.name);
    switch (row.kind) {
      case menus::Kind::Menu: {
        auto* m = new QMenu(caption, this);
        m->setObjectName(name);
        byName[row.name] = m;
        actions_[std::string(row.name)] = m->menuAction();
        connect(m, &QMenu::aboutToShow, this, [this, n = row.name] {
          fillMenus();
          runMenuHandler(n);
        });
        break;
      }
      case menus::Kind::Submenu: {
        QMenu* parent = byName.at(row.parent);
        auto* m = new QMenu(caption, parent);
        m->setObjectName(name);
        if (row.flags == menus::Flags::Disabled) m->setEnabled(false);
        byName[row.name] = m;
        actions_[std::string(row.name)] = m->menuAction();
        menuFill_.emplace_back(parent, m->menuAction());
        break;
      }
      case menus::Kind::Separator:
        menuFill_.emplace_back(byName.at(row.parent), nullptr);
        break;
      case menus::Kind::Item: {
        QMenu* parent = byName.at(row.parent);
        auto* a = new QAction(row.key.empty() ? caption : caption + "\t" + Text(row.key), parent);
        a->setObjectName(name);
        if (row.flags == menus::Flags::Unchecked || row.flags == menus::Flags::Checked) {
          a->setCheckable(true);
          a->setChecked(row.flags == menus::Flags::Checked);
        }
        if (row.flags == menus::Flags::Disabled) a->setEnabled(false);
        if (row.flags == menus::Flags::Hidden) a->setVisible(false);
        actions_[std::string(row.name)] = a;
        menuFill_.emplace_back(parent, a);
        connect(a, &QAction::triggered, this, [this, a, n = row.name] {
          // The program's handlers flip their own check marks.
          if (a->isCheckable()) a->setChecked(!a->isChecked());
          runMenuHandler(n);
        });
        break;
      }
    }
  }
  mnu_Dummy = byName.at(menus::mnu_Dummy);
  mnu_Media = byName.at(menus::mnu_Media);
  Mnu_Dummy46 = byName.at(menus::Mnu_Dummy46);
  mnu_Extractor = byName.at(menus::mnu_Extractor);
  mnu_Dummy353 = byName.at(menus::mnu_Dummy353);
  mnu_Help = byName.at(menus::mnu_Help);
}

void FrmFileOpen::fillMenus() const {
  if (menuFill_.empty()) return;
  const auto fill = std::move(menuFill_);
  menuFill_.clear();
  for (const auto& [menu, action] : fill) {
    if (action)
      menu->addAction(action);
    else
      menu->addSeparator();
  }
}

void FrmFileOpen::SetMenuHandler(std::string_view name, std::function<void()> handler) {
  if (!menus::Find(name)) {
    menus::ReportUnknownName(name);
    return;
  }
  menuHandlers_[std::string(name)] = std::move(handler);
}

void FrmFileOpen::runMenuHandler(std::string_view name) {
  const auto it = menuHandlers_.find(name);
  if (it != menuHandlers_.end() && it->second) it->second();
}

QAction* FrmFileOpen::Action(std::string_view name) const {
  const auto it = actions_.find(name);
  if (it != actions_.end()) {
    // A menu's entry is handed out with the menu's entries in it.
    if (it->second->menu()) fillMenus();
    return it->second;
  }
  menus::ReportUnknownName(name);
  // The command goes on with an entry that is in no menu: it reads unchecked and disabled, and
  // what the command sets on it shows nowhere.
  if (!inert_) inert_ = new QAction(const_cast<FrmFileOpen*>(this));
  inert_->setCheckable(false);
  inert_->setChecked(false);
  inert_->setEnabled(false);
  return inert_;
}

bool FrmFileOpen::Checked(std::string_view name) const { return Action(name)->isChecked(); }

void FrmFileOpen::SetChecked(std::string_view name, bool on) { Action(name)->setChecked(on); }

bool FrmFileOpen::MenuEnabled(std::string_view name) const { return Action(name)->isEnabled(); }

void FrmFileOpen::ToggleCheck(QAction* a) {
  if (a) a->setChecked(!a->isChecked());
}

void FrmFileOpen::popup(QMenu* menu) {
  fillMenus();
  if (PopupHook) {
    PopupHook(menu);
    return;
  }
  menu->exec(QCursor::pos());
}

}  // namespace vyro
