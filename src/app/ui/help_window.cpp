/*
 * Maps the help topic names the windows use to HTML pages in the application resources, and shows
 * those pages in a top-level browser window with contents, back and forward buttons and a
 * full-text search. helpPageOf turns a name into a "qrc:/help/" URL, and showTopic loads it.
 * search reads each distinct page through pageText and lists those whose text contains the words;
 * a result loads when it is chosen or activated. A name missing from kTopics has no page, so
 * helpPageOf returns an empty result and showTopic returns false.
 */
#include "app/ui/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include "app/ui/resources.h"

namespace kdm {
namespace {

struct Topic {
  const char* name;
  const char* page;
};

// The topics the windows name, and the pages of the help menu's items.
constexpr Topic kTopics[] = {
    {"~T1.0", "t1_0.html"},
    {"Upute za rad", "upute_za_rad.html"},
    {"Obveznik", "obveznik.html"},
    {"Evidencija obveznika-poslodavaca", "evidencija_obveznika.html"},
    {"Upute za upis i ažuriranje podataka o osiguranicima", "osiguranici.html"},
    {"~T5.0", "t5_0.html"},
    {"~T4.0", "t4_0.html"},
    {"~T3.0", "t3_0.html"},
    {"Upute za obradu", "obrada.html"},
    {"Uputa za dostavu podataka u Valta", "dostava.html"},
    {"Kako koristiti Upute", "kako_koristiti.html"},
};

// An unreadable page gives empty text, which search then never matches.
QString pageText(const QString& url) {
  QFile f(QString(url).remove(0, 3));  // "qrc:/help/x" -> ":/help/x"
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Leading and trailing blanks and letter case are ignored; the first matching entry wins, and an
// unknown name gives an empty string.
QString helpPageOf(const QString& topic) {
  const QString name = topic.trimmed();
  for (const Topic& t : kTopics)
    if (name.compare(QString::fromUtf8(t.name), Qt::CaseInsensitive) == 0)
      return QStringLiteral("qrc:/help/") + QString::fromLatin1(t.page);
  return {};
}

QStringList helpTopics() {
  QStringList all;
  for (const Topic& t : kTopics) all << QString::fromUtf8(t.name);
  return all;
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      searchField_(new QLineEdit(this)),
      results_(new QListWidget(this)) {
  loadResources();
  setObjectName(QStringLiteral("Upute"));
  setWindowTitle(QString::fromUtf8(kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* contents = new QPushButton(QStringLiteral("&Sadržaj"), this);
  auto* back = new QPushButton(QStringLiteral("&Natrag"), this);
  auto* forward = new QPushButton(QStringLiteral("Na&prijed"), this);
  auto* prompt = new QLabel(QStringLiteral("&Traži:"), this);
  prompt->setBuddy(searchField_);
  bar->addWidget(contents);
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addSpacing(16);
  bar->addWidget(prompt);
  bar->addWidget(searchField_, 1);
  layout->addLayout(bar);
  auto* split = new QSplitter(this);
  results_->setAccessibleName(QStringLiteral("Pronađene teme"));
  browser_->setAccessibleName(QStringLiteral("Tekst upute"));
  browser_->setOpenLinks(true);
  browser_->setSearchPaths({QStringLiteral(":/help")});
  split->addWidget(results_);
  split->addWidget(browser_);
  split->setSizes({240, 520});
  layout->addWidget(split, 1);
  results_->hide();

  connect(contents, &QPushButton::clicked, this, [this] { showTopic(QStringLiteral("~T1.0")); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // The history buttons follow the browser's history; both start disabled because nothing has been
  // shown yet.
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(searchField_, &QLineEdit::returnPressed, this, [this] { search(searchField_->text()); });
  connect(results_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { browser_->setSource(QUrl(item->data(Qt::UserRole).toString())); });
  // currentItemChanged also follows the arrow keys; item is null when the list is cleared.
  connect(results_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) browser_->setSource(QUrl(item->data(Qt::UserRole).toString()));
  });
  resize(760, 540);
}

// false leaves the current page showing.
bool HelpWindow::showTopic(const QString& topic) {
  const QString page = helpPageOf(topic);
  if (page.isEmpty()) return false;
  browser_->setSource(QUrl(page));
  return true;
}

void HelpWindow::showSearch() {
  results_->show();
  searchField_->setFocus();
  searchField_->selectAll();
}

QStringList HelpWindow::search(const QString& words) {
  results_->clear();
  results_->show();
  QStringList titles;
  const QString wanted = words.simplified();
  // Whitespace is collapsed on both sides, so words split across a line break in the page still
  // match; blank words list nothing.
  if (wanted.isEmpty()) return titles;
  QStringList seen;
  for (const QString& topic : helpTopics()) {
    const QString page = helpPageOf(topic);
    // A page named by two topics is listed once.
    if (seen.contains(page)) continue;
    seen << page;
    QTextDocument doc;
    doc.setHtml(pageText(page));
    if (!doc.toPlainText().simplified().contains(wanted, Qt::CaseInsensitive)) continue;
    // The list shows the page's HTML title, not the topic name.
    const QString title = doc.metaInformation(QTextDocument::DocumentTitle);
    auto* item = new QListWidgetItem(title, results_);
    item->setToolTip(title);
    item->setData(Qt::UserRole, page);
    titles << title;
  }
  return titles;
}

}  // namespace kdm
