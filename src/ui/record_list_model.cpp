/*
 * An on-demand table model over a key range of a RecordFile. It counts the range's records first,
 * then reads rows in blocks of kBlockRows as the view asks for them, and keeps up to kMaxBlocks
 * blocks in a map ordered by a recency list. setRange resets the model and counts again. refresh
 * counts again and announces only the change in row count. data and record both go through
 * block(), which reads onward from a held neighbour's edge record or from the nearer end of the
 * range; store() then drops the least recently used block. error_ is mutable so that const reads
 * can record the last failure.
 */
#include "ui/record_list_model.h"

#include <QFontMetrics>

#include <algorithm>

namespace kdm::ui {

RecordListModel::RecordListModel(RecordFile& file, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), file_(file), columns_(std::move(columns)) {
  // fieldOf_ and pictures_ run parallel to columns_, so one column index serves all three.
  for (const Column& c : columns_) {
    fieldOf_.push_back(c.field.empty() ? -1 : file_.def().fieldIndex(c.field));
    pictures_.push_back(c.picture.empty() ? std::nullopt : parsePicture(c.picture));
  }
  // No key is set yet, so block() returns nullptr and count_ stays 0 until setRange.
  range_.bounds = file_.blank();
}

bool RecordListModel::setRange(const KeyDef* key, int fixed, const Record& bounds, std::vector<int> equal) {
  beginResetModel();
  clearBlocks();
  range_.key = key;
  range_.fixed = fixed;
  range_.bounds = bounds;
  range_.equal = std::move(equal);
  // When counting fails, count_ is forced to 0, so the view shows an empty list rather than rows
  // it cannot read.
  error_ = file_.count(range_, count_);
  if (error_) count_ = 0;
  endResetModel();
  return !error_;
}

void RecordListModel::refresh() {
  std::int64_t n = 0;
  Error e = file_.count(range_, n);
  if (e) n = 0;
  error_ = std::move(e);
  // Only the difference in rows is announced, so the view keeps its
  // current row and scroll position.
  if (n < count_) {
    // For example, a count falling from 500 to 480 removes rows 480 to 499.
    beginRemoveRows({}, static_cast<int>(n), static_cast<int>(count_ - 1));
    count_ = n;
    clearBlocks();
    endRemoveRows();
  } else if (n > count_) {
    beginInsertRows({}, static_cast<int>(count_), static_cast<int>(n - 1));
    count_ = n;
    clearBlocks();
    endInsertRows();
  } else {
    clearBlocks();
  }
  // Held blocks are cleared in every branch, so this makes the view read every visible row again
  // from fresh blocks.
  if (count_ > 0) emit dataChanged(index(0, 0), index(static_cast<int>(count_ - 1), columnCount() - 1));
}

void RecordListModel::clearBlocks() {
  blocks_.clear();
  lru_.clear();
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  // Qt rows are int, so a larger range is cut at INT32_MAX.
  return parent.isValid() ? 0 : static_cast<int>(std::min<std::int64_t>(count_, INT32_MAX));
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

void RecordListModel::store(std::int64_t index, std::vector<Record> rows) const {
  // Eviction comes before insertion, which keeps the map at no more than kMaxBlocks; lru_.back()
  // is the least recently used block index.
  if (blocks_.size() >= static_cast<std::size_t>(kMaxBlocks)) {
    blocks_.erase(lru_.back());
    lru_.pop_back();
  }
  // Each Block keeps the iterator of its lru_ entry, so block() can move it to the front in
  // constant time.
  lru_.push_front(index);
  blocks_[index] = Block{std::move(rows), lru_.begin()};
}

const RecordListModel::Block* RecordListModel::block(std::int64_t index) const {
  auto it = blocks_.find(index);
  if (it != blocks_.end()) {
    // splice moves the entry without invalidating the stored iterator.
    lru_.splice(lru_.begin(), lru_, it->second.use);
    return &it->second;
  }
  const std::int64_t first = index * kBlockRows;
  // With a count of 300, block 2 starts at row 256 and wants min(128, 44) = 44 rows; a block past
  // the end wants 0 or fewer rows.
  const int want = static_cast<int>(std::min<std::int64_t>(kBlockRows, count_ - first));
  if (want <= 0 || !range_.key) return nullptr;
  std::vector<Record> rows;
  auto before = blocks_.find(index - 1), after = blocks_.find(index + 1);
  // A held neighbour is preferred: the read continues from the previous block's last record (true)
  // or from the next block's first record (false). Otherwise the nearer end is used. With a count
  // of 1000, block 6 has first = 768 and 896 > 232, so it reads backwards, skipping 104 rows from
  // the end.
  if (before != blocks_.end() && !before->second.rows.empty())
    error_ = file_.readNear(range_, before->second.rows.back(), true, want, rows);
  else if (after != blocks_.end() && !after->second.rows.empty())
    error_ = file_.readNear(range_, after->second.rows.front(), false, want, rows);
  else if (first + want > count_ - first)
    error_ = file_.readAt(range_, count_ - first - want, want, true, rows);
  else
    error_ = file_.readAt(range_, first, want, false, rows);
  // A failed read stores nothing, so the next request tries again.
  if (error_) return nullptr;
  store(index, std::move(rows));
  return &blocks_[index];
}

const Record* RecordListModel::record(int row) const {
  if (row < 0 || row >= count_) return nullptr;
  const Block* b = block(row / kBlockRows);
  if (!b) return nullptr;
  // Row 300 lies in block 2, at position 44.
  std::size_t at = static_cast<std::size_t>(row % kBlockRows);
  // Rows deleted by others since the count leave a short block.
  return at < b->rows.size() ? &b->rows[at] : nullptr;
}

int RecordListModel::locate(const Record& at) {
  if (!range_.key || count_ == 0) return -1;
  std::int64_t rank = 0;
  // The rank call assigns error_ and tests it in the same condition.
  if ((error_ = file_.rank(range_, at, rank))) return -1;
  // A record after the whole range is clamped to the last row.
  return static_cast<int>(std::min(rank, count_ - 1));
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount()) return {};
  const std::size_t c = static_cast<std::size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: {
      const Record* r = record(index.row());
      if (!r) return {};
      // A column's own formatter takes precedence over its field and picture.
      if (columns_[c].format) return columns_[c].format(*r);
      return formatField(*r, fieldOf_[c], pictures_[c]);
    }
    case Qt::TextAlignmentRole: {
      // A picture decides the alignment when present. Otherwise non-text fields align right, and
      // formatter-only columns (field -1) align left.
      bool number = pictures_[c] ? pictures_[c]->kind == Picture::Kind::Number
                                 : fieldOf_[c] >= 0 && !file_.def().fields[fieldOf_[c]].isText();
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    default: return {};
  }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section >= 0 && section < columnCount() &&
      (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole))
    return columns_[static_cast<std::size_t>(section)].header;
  // Vertical headers number rows from 1.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
  return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace kdm::ui
