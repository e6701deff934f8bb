/*
 * Shows the control matrix as a three-level tree of obligor kinds, payment kinds and bases.
 * loadControlTree loads the tree into items_, and showItems rebuilds the widget from it. Each
 * widget item stores its index path into items_, which itemOf walks back to the loaded node. The
 * buttons and the popup run the same actions. Adding or editing first writes the chosen codes into
 * the globals, then calls openControlRow, whose completion callback reloads the tree and, for an
 * edit, puts the cursor back on the same basis.
 */
#include "controls/ui/stablo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kdm {
namespace {

// Where an item of the tree stands in the loaded levels.
constexpr int kPathRole = Qt::UserRole;

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Stablo::Stablo(DataStore& store, Globals& globals, OpenControlRow openControlRow, Print print, QWidget* parent)
    : QWidget(parent), store_(store), GLO(globals), openControlRow_(std::move(openControlRow)),
      print_(std::move(print)), tree_(new QTreeWidget(this)), popup_(new QMenu(this)) {
  setWindowTitle(QString::fromUtf8(kCaption));
  tree_->setHeaderHidden(true);
  tree_->setAccessibleName(QString::fromUtf8("Kontrole po vrsti obveznika, vrsti obračuna i osnovi obračuna"));
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);

  struct Action {
    const char* text;
    std::function<void()> run;
  };
  // The buttons appear in this order, and the popup finds its entries among these actions by text.
  const std::vector<Action> actions = {
      {"&Dodaj", [this] { add(); }},
      {"&Promijeni", [this] { change(); }},
      {"&Obriši", [this] { remove(); }},
      {"&Ispiši", [this] { print_(); }},
      {"&Otvori sve", [this] { expandEverything(); }},
      {"&Skupi sve", [this] { collapseEverything(); }},
      {"&Zatvori", [this] {
         // Inside the frame the child around the window closes.
         if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
         else close();
       }},
  };
  auto* buttons = new QVBoxLayout;
  for (const Action& a : actions) {
    auto* b = new QPushButton(QString::fromUtf8(a.text), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, a.run);
    buttons->addWidget(b);
    buttons_.push_back(b);
  }
  buttons->addStretch();
  // Entries are separated by '|', and "-" adds a separator. Any other entry must equal an action's
  // text, '&' included, or it adds nothing.
  for (const QString& entry : QString::fromUtf8(kPopup).split('|')) {
    if (entry == "-") {
      popup_->addSeparator();
      continue;
    }
    for (std::size_t i = 0; i < actions.size(); ++i)
      if (QString::fromUtf8(actions[i].text) == entry) popup_->addAction(entry, this, actions[i].run);
  }
  connect(tree_, &QTreeWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(tree_->viewport()->mapToGlobal(at)); });
  // Activating an item edits the current row; an item that chooseControlRow rejects opens nothing.
  connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem*, int) { change(); });

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(tree_, 1);
  layout->addLayout(buttons);
  resize(760, 520);
  reload();
}

// The label is compared with the text as built, so it must include the '&'.
QPushButton* Stablo::button(const QString& label) const {
  for (QPushButton* b : buttons_)
    if (b->text() == label) return b;
  return nullptr;
}

void Stablo::reload() {
  if (Error e = loadControlTree(store_, items_)) {
    // After a failed load the tree is shown empty rather than half loaded.
    items_.clear();
    QMessageBox::warning(this, windowTitle(), QString::fromStdString("Greška " + e.text));
  }
  showItems();
}

// Every item carries its path (indices per level) to find its codes.
void Stablo::showItems() {
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  tree_->clear();
  for (std::size_t k = 0; k < items_.size(); ++k) {
    auto* kind = new QTreeWidgetItem(tree_, {text(items_[k].text)});
    kind->setIcon(0, closed);
    // The path example: the third basis under the second payment of the first kind carries {0, 1,
    // 2}.
    kind->setData(0, kPathRole, QList<QVariant>{int(k)});
    for (std::size_t p = 0; p < items_[k].children.size(); ++p) {
      const ControlTreeItem& payment = items_[k].children[p];
      auto* pay = new QTreeWidgetItem(kind, {text(payment.text)});
      pay->setIcon(0, open);
      pay->setData(0, kPathRole, QList<QVariant>{int(k), int(p)});
      for (std::size_t o = 0; o < payment.children.size(); ++o) {
        auto* basis = new QTreeWidgetItem(pay, {text(payment.children[o].text)});
        basis->setData(0, kPathRole, QList<QVariant>{int(k), int(p), int(o)});
      }
    }
  }
  // The cursor starts on the first kind, so a reload loses the previous position unless the caller
  // restores it.
  if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
}

const ControlTreeItem* Stablo::itemOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const QList<QVariant> path = item->data(0, kPathRole).toList();
  const ControlTreeItem* at = nullptr;
  const std::vector<ControlTreeItem>* level = &items_;
  for (const QVariant& v : path) {
    std::size_t i = static_cast<std::size_t>(v.toInt());
    // An index past its level, such as one from an item built before a reload, gives null instead
    // of a wrong node; an item with no path gives null too.
    if (i >= level->size()) return nullptr;
    at = &(*level)[i];
    level = &at->children;
  }
  return at;
}

void Stablo::add() {
  // The globals are prepared for a new row before the form reads them; on completion the tree only
  // reloads, with no reselection.
  chooseNewControlRow(GLO);
  if (openControlRow_) openControlRow_(Insert, [self = QPointer<Stablo>(this)] {
      if (self) self->reload();
    });
}

void Stablo::openOnCurrent(Request request) {
  const ControlTreeItem* item = itemOf(tree_->currentItem());
  if (!item || !chooseControlRow(GLO, *item)) return;
  if (!openControlRow_) return;
  // The codes are copied now because reload replaces items_ and would leave `item` dangling.
  // QPointer skips the work if the window is gone when the form finishes.
  openControlRow_(request, [self = QPointer<Stablo>(this), vob = item->vob, voi = item->voi, oo = item->oo] {
    if (!self) return;
    self->reload();
    // The cursor returns to the item that was current.
    for (QTreeWidgetItemIterator it(self->tree_); *it; ++it) {
      const ControlTreeItem* again = self->itemOf(*it);
      // Only a third-level node can match, so after editing from a kind or payment the cursor
      // stays where showItems put it.
      if (again && again->level == 3 && again->vob == vob && again->voi == voi && again->oo == oo) {
        self->tree_->setCurrentItem(*it);
        self->tree_->scrollToItem(*it);
        break;
      }
    }
  });
}

void Stablo::expandEverything() { tree_->expandAll(); }
void Stablo::collapseEverything() { tree_->collapseAll(); }

void Stablo::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* current = tree_->currentItem();
  // Plus expands and minus collapses the current item; any other key, or no current item, goes to
  // the default handling.
  if (current && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
    current->setExpanded(event->key() == Qt::Key_Plus);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace kdm
