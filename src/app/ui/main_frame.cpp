/*
 * Builds the frame's menu and toolbar from the static tables, opens each chosen procedure as a new
 * MDI child through the registry of window factories, and routes toolbar presses, help and
 * clipboard commands to the active child. Every child gets two properties, its procedure and its
 * help topic. The event filter uses the first to save the child's position on close, and
 * toolbarPressed uses the second to show help. The help, splash and about windows are created on
 * demand and held through QPointer, so a window that deleted itself on close is simply created
 * again. Closing the frame closes every child first, and only then saves the frame's place and
 * closes the parameters file.
 */
#include "app/ui/main_frame.h"

#include "ui/printout_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "app/parameters.h"
#include "transfer/transfer.h"
#include "app/ui/about_dialog.h"
#include "app/ui/help_window.h"
#include "app/ui/menu_table.h"
#include "app/ui/not_available.h"
#include "app/ui/splash.h"
#include "app/ui/resources.h"

namespace kdm {
namespace {

// Property names stamped on every child by addChildWindow.
const char* kProcedure = "kdmProcedure";
const char* kHelpTopic = "kdmHelpTopic";

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// An item's text; "%Y" is the previous year of the program's clock.
QString itemText(const MenuItemDef& item) {
  // "&8. Preuzimanje podatka iz %Y" shows the number previousYear() returns in place of %Y.
  return text(item.text).replace(QStringLiteral("%Y"), QString::number(previousYear()));
}

// "&4. Vrste obračuna/ispravka" -> "Vrste obračuna/ispravka".
QString titleOf(const MenuItemDef& item) {
  QString t = itemText(item).remove(QLatin1Char('&'));
  // Drops a leading single character with its dot, so "&X. IZLAZ IZ PROGRAMA" becomes "IZLAZ IZ
  // PROGRAMA".
  t.remove(QRegularExpression(QStringLiteral("^\\w\\.\\s*")));
  return t.trimmed();
}

const MenuItemDef* itemOf(const QString& procedure) {
  for (const MenuItemDef& item : menuItems())
    if (procedure == QLatin1String(item.procedure)) return &item;
  return nullptr;
}

QStyle::StandardPixmap pictureOf(ToolbarButton b) {
  switch (b) {
    case ToolbarButton::First: return QStyle::SP_MediaSkipBackward;
    case ToolbarButton::PageUp: return QStyle::SP_MediaSeekBackward;
    case ToolbarButton::Up: return QStyle::SP_ArrowUp;
    case ToolbarButton::Find: return QStyle::SP_FileDialogContentsView;
    case ToolbarButton::Down: return QStyle::SP_ArrowDown;
    case ToolbarButton::PageDown: return QStyle::SP_MediaSeekForward;
    case ToolbarButton::Last: return QStyle::SP_MediaSkipForward;
    case ToolbarButton::Select: return QStyle::SP_DialogApplyButton;
    case ToolbarButton::Insert: return QStyle::SP_FileIcon;
    case ToolbarButton::Change: return QStyle::SP_FileDialogDetailedView;
    case ToolbarButton::Delete: return QStyle::SP_TrashIcon;
    case ToolbarButton::Ditto: return QStyle::SP_BrowserReload;
    case ToolbarButton::Help: return QStyle::SP_DialogHelpButton;
  }
  // Reached only for a value outside the enumerators.
  return QStyle::SP_CustomBase;
}

}  // namespace

MainFrame::MainFrame(DataStore& store, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      area_(new QMdiArea(this)),
      positions_(QString::fromStdString(store.dir())),
      params_(store) {
  loadResources();
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(text(kCaption));
  setWindowIcon(QIcon(QStringLiteral(":/kdm/kdm.png")));
  setCentralWidget(area_);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without a saved place the frame takes most of the screen: its forms
  // are tall.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    // 90% of the screen, centred; the restore below replaces this when a place was saved.
    resize(room.size() * 0.9);
    move(room.center() - rect().center());
  } else {
    resize(1024, 720);
  }
  positions_.restore(*this, QString::fromLatin1(WindowPositions::kFrameSection));
  buildMenu();
  buildToolbar();
  // Creates the status bar, where the menu and toolbar status tips appear.
  statusBar();
  // Kept open while the frame runs, so the file exists from the first start.
  if (Error e = params_.open())
    QMessageBox::warning(this, QStringLiteral("Greška"),
                         QStringLiteral("Greška kod otvaranja APLPARAM: ") + QString::fromStdString(e.text));
}

// The help and splash windows have no parent, so the frame deletes them itself; each QPointer is
// already null once its window has deleted itself on close.
MainFrame::~MainFrame() {
  if (help_) delete help_.data();
  if (splash_) delete splash_.data();
}

MainFrame* MainFrame::of(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* frame = qobject_cast<MainFrame*>(w)) return frame;
  return nullptr;
}

void MainFrame::registerWindow(const QString& procedure, WindowFactory factory, const QString& helpTopic) {
  // A second registration under the same name replaces the first.
  registry_[procedure] = Entry{std::move(factory), helpTopic};
}

void MainFrame::buildMenu() {
  std::vector<QMenu*> built;
  for (const MenuDef& m : menus()) {
    QMenu* menu = menuBar()->addMenu(text(m.title));
    menu->menuAction()->setStatusTip(text(m.hint));
    built.push_back(menu);
  }
  for (const MenuItemDef& item : menuItems()) {
    // item.menu indexes the order of menus(), which built follows.
    QMenu* menu = built[item.menu];
    if (item.action == MenuAction::Separator) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(itemText(item));
    a->setStatusTip(text(item.hint));
    // NoRole keeps Qt from moving the exit item, by its text, into a platform application menu.
    if (item.action == MenuAction::Exit) a->setMenuRole(QAction::NoRole);
    // item is captured by reference, which holds because it lives in the static table that
    // menuItems() spans.
    connect(a, &QAction::triggered, this, [this, &item] { choose(item); });
  }
}

void MainFrame::buildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Alatna traka"));
  bar->setObjectName(QStringLiteral("toolbar"));
  bar->setMovable(false);
  for (const ToolbarButtonDef& def : kToolbarButtons) {
    const QString tip = text(def.tooltip);
    // The button text is the trimmed tooltip; the tooltip and the status tip keep it as written.
    QAction* a = bar->addAction(style()->standardIcon(pictureOf(def.button)), tip.trimmed());
    a->setToolTip(tip);
    a->setStatusTip(tip);
    // A screen reader names the button by its tooltip, as a sighted user reads it.
    if (QWidget* w = bar->widgetForAction(a)) w->setAccessibleName(tip);
    const ToolbarButton button = def.button;
    connect(a, &QAction::triggered, this, [this, button] {
      closeSplash();
      toolbarPressed(button);
    });
    toolbar_[button] = a;
  }
}

QAction* MainFrame::toolbarAction(ToolbarButton button) const {
  auto it = toolbar_.find(button);
  return it == toolbar_.end() ? nullptr : it->second;
}

void MainFrame::choose(const MenuItemDef& item) {
  closeSplash();
  switch (item.action) {
    case MenuAction::Separator: break;
    case MenuAction::Parameters:
      // A record that cannot be added still lets the window open on what
      // the file holds; the window itself reports what it cannot read.
      ensureParameters(store_);
      startProcedure(QString::fromLatin1(item.procedure));
      break;
    case MenuAction::Start: startProcedure(QString::fromLatin1(item.procedure)); break;
    case MenuAction::Exit: close(); break;
    case MenuAction::PrinterSetup: printerSetup(); break;
    case MenuAction::Cut: editAction("cut"); break;
    case MenuAction::Copy: editAction("copy"); break;
    case MenuAction::Paste: editAction("paste"); break;
    case MenuAction::Tile: area_->tileSubWindows(); break;
    case MenuAction::Cascade: area_->cascadeSubWindows(); break;
    case MenuAction::ArrangeIcons: arrangeIcons(); break;
    case MenuAction::About: showAbout(); break;
    case MenuAction::HelpContents: showHelp(QString::fromLatin1(kContentsTopic)); break;
    case MenuAction::HelpSearch:
      // Search first opens the window at its contents, then switches it to the result list and the
      // search field.
      showHelp(QString::fromLatin1(kContentsTopic));
      help_->showSearch();
      break;
    case MenuAction::HelpOnHelp: showHelp(QStringLiteral("Kako koristiti Upute")); break;
  }
}

QMdiSubWindow* MainFrame::startProcedure(const QString& procedure) {
  QWidget* widget = nullptr;
  QString topic;
  auto it = registry_.find(procedure);
  if (it != registry_.end()) {
    widget = it->second.factory(*this);
    if (!widget) return nullptr;
    topic = it->second.helpTopic;
  } else {
    const MenuItemDef* item = itemOf(procedure);
    // An unregistered procedure still opens, as a notice titled by its menu item (or by the bare
    // name) and without a help topic.
    widget = new NotAvailableWindow(item ? titleOf(*item) : procedure, procedure);
  }
  return addChildWindow(widget, procedure, topic);
}

QStringList MainFrame::procedures() const {
  QStringList names;
  // In std::map order, sorted by name.
  for (const auto& [name, entry] : registry_) names << name;
  return names;
}

QString MainFrame::helpTopicOf(const QString& procedure) const {
  auto it = registry_.find(procedure);
  return it == registry_.end() ? QString() : it->second.helpTopic;
}

QMdiSubWindow* MainFrame::addChildWindow(QWidget* widget, const QString& procedure, const QString& topic) {
  // The size the window gave itself, kept when it opens for the first time.
  const QSize wanted = widget->testAttribute(Qt::WA_Resized) ? widget->size() : QSize();
  // wanted was read before this wrapping; WA_Resized means the window set its own size.
  QMdiSubWindow* sub = area_->addSubWindow(widget);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setProperty(kProcedure, procedure);
  sub->setProperty(kHelpTopic, topic);
  if (widget->windowIcon().isNull()) sub->setWindowIcon(windowIcon());
  const bool restored = positions_.restore(*sub, procedure);
  if (!restored) {
    sub->adjustSize();
    if (wanted.isValid() && widget->sizeHint().isValid()) {
      // The sub-window's frame: hints of 610x430 around 600x400 add 10x30, so a wanted 600x400
      // becomes 610x430. That size is capped by the viewport and kept at least at the minimum
      // hint.
      const QSize frame = sub->sizeHint() - widget->sizeHint();
      sub->resize((wanted + frame).boundedTo(area_->viewport()->size()).expandedTo(sub->minimumSizeHint()));
    }
  }
  // The filter sees the child's Close event and saves its place.
  sub->installEventFilter(this);
  sub->show();
  if (!restored) {
    // Where the area placed it, moved back so that it is seen whole.
    const QSize room = area_->viewport()->size();
    QPoint at = sub->pos();
    // With an 800-wide viewport, a 300-wide child at x 600 moves to 500; a child wider than the
    // viewport goes to 0.
    at.setX(std::max(0, std::min(at.x(), room.width() - sub->width())));
    at.setY(std::max(0, std::min(at.y(), room.height() - sub->height())));
    sub->move(at);
  }
  area_->setActiveSubWindow(sub);
  // The field the window chose, else its first one, takes the keys.
  QWidget* first = widget->focusWidget();
  // Walks the focus chain from the widget until it wraps back, taking the first visible, enabled
  // descendant that accepts Tab.
  for (QWidget* w = widget->nextInFocusChain(); !first && w && w != widget; w = w->nextInFocusChain())
    if (widget->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) first = w;
  (first ? first : widget)->setFocus();
  return sub;
}

bool MainFrame::toolbarPressed(ToolbarButton button) {
  QMdiSubWindow* sub = area_->currentSubWindow();
  if (!sub) sub = area_->activeSubWindow();
  // A disabled child gets no buttons until it is enabled again.
  if (!sub || !sub->widget() || !sub->isEnabled()) return false;
  // A ToolbarTarget that returns true has handled the button, and nothing else runs.
  if (auto* target = dynamic_cast<ToolbarTarget*>(sub->widget()))
    if (target->toolbarAction(button)) return true;
  // The help of a window that does not answer the button itself is its topic.
  if (button == ToolbarButton::Help) {
    const QString topic = sub->property(kHelpTopic).toString();
    if (!topic.isEmpty()) return showHelp(topic);
  }
  return false;
}

bool MainFrame::showHelp(const QString& topic) {
  // Checked before the window is made, so an unknown topic opens no empty help window.
  if (helpPageOf(topic).isEmpty()) return false;
  // One help window is reused; after a close deletes it, the QPointer is null and a new one is
  // made.
  if (!help_) {
    help_ = new HelpWindow;
    help_->setWindowIcon(windowIcon());
    help_->setAttribute(Qt::WA_DeleteOnClose);
  }
  help_->showTopic(topic);
  help_->show();
  help_->raise();
  help_->activateWindow();
  return true;
}

void MainFrame::showAbout() {
  auto* about = new AboutDialog(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->setWindowIcon(windowIcon());
  // open() shows the dialog window-modal and returns at once; the dialog deletes itself on close.
  about->open();
}

void MainFrame::closeSplash() {
  if (splash_) splash_->close();
}

void MainFrame::arrangeIcons() {
  // Minimised children in a row along the bottom of the area, left to right.
  int x = 0;
  for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) continue;
    const QSize size = sub->size();
    // Children go in creation order and wrap to the left edge when the next one would pass the
    // right edge: at width 500 with icons 200 wide, the third goes back to x 0.
    if (x > 0 && x + size.width() > area_->viewport()->width()) x = 0;
    sub->move(x, area_->viewport()->height() - size.height());
    x += size.width();
  }
}

// The slot is called by name; a widget without such a slot is left as it is.
void MainFrame::editAction(const char* slot) {
  // The focused field of the active window does the clipboard work itself.
  if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
}

void MainFrame::printerSetup() {
  // The shared printer keeps the choice for later printouts.
  QPrintDialog dialog(&ui::sharedPrinter(), this);
  dialog.setWindowTitle(QStringLiteral("Izbor i podešavanje pisača"));
  dialog.exec();
}

void MainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first showing opens the splash, centred on the frame.
  if (splashShown_) return;
  splashShown_ = true;
  splash_ = new Splash;
  splash_->adjustSize();
  splash_->move(geometry().center() - splash_->rect().center());
  splash_->show();
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  // The place is saved as the close is asked, and only for a child that is still shown.
  if (event->type() == QEvent::Close)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched))
      if (sub->isVisible()) positions_.save(*sub, sub->property(kProcedure).toString());
  return QMainWindow::eventFilter(watched, event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  closeSplash();
  area_->closeAllSubWindows();
  // A child that refused to close stays in the list, and the frame then refuses too, saving
  // nothing.
  if (!area_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  positions_.save(*this, QString::fromLatin1(WindowPositions::kFrameSection));
  if (help_) help_->close();
  // Closed last, after every child window is gone.
  params_.close();
  event->accept();
}

}  // namespace kdm
