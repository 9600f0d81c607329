/*
 * Shows the rows of one or more result logs as a Qt table, in the order and filtering kept by a
 * ClassOrder that it refers to but does not own, with each cell's text made from the row's record
 * by cells_. A File column leads only when more than one log is shown. sort, Filter and Refresh
 * each change the ClassOrder and then tell views the matching kind of change: a new layout with
 * the held indexes moved, a full reset, or inserted, removed and redrawn rows.
 */
#include "ui/teacher/ClassTable.h"

#include "results/Schema.h"

namespace {

QString HeadingText(Column column) {
    const std::string_view heading = Heading(column);
    return QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size()));
}

} // namespace

// A row's log number is also its place in logNames.
ClassTable::ClassTable(ClassOrder& order, QStringList logNames, QObject* parent)
    : QAbstractTableModel(parent), order_(order), logNames_(std::move(logNames)) {
    if (logNames_.size() > 1)
        columns_.push_back(Column::File);
    columns_.insert(columns_.end(), WindowColumns.begin(), WindowColumns.end());
}

int ClassTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.Size());
}

int ClassTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString ClassTable::Text(RowRef ref, Column column) const {
    const ClassModel& log = order_.Log(ref.log);
    // A log number beyond the names gives an empty cell through value().
    if (column == Column::File)
        return logNames_.value(static_cast<int>(ref.log));
    // The cells as the teacher's other outputs make them, so a name, a finish, a share and a
    // note read the same here as in the table, the CSV and the workbook.
    const LogRecord record = log.RecordAt(ref.row);
    // cells_ keeps the record taken last, so each call takes its own before a column is read.
    cells_.Take(record);
    std::string text;
    cells_.AppendText(text, column);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant ClassTable::data(const QModelIndex& index, int role) const {
    // A row past the order's size, as a view may ask during a change, gives no data.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= order_.Size())
        return {};
    const Column column = ColumnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Text(order_.At(static_cast<std::size_t>(index.row())), column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (Alignment(column) == Align::Right ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant ClassTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return HeadingText(ColumnAt(section));
    // A reader says "№" as the English "No".
    if (role == Qt::AccessibleTextRole)
        return ColumnAt(section) == Column::Number ? QStringLiteral("Номер")
                                                   : HeadingText(ColumnAt(section));
    return {};
}

void ClassTable::sort(int column, Qt::SortOrder order) {
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return;
    // The hint tells views that only the order of the rows changes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows the view holds on to (its current row, the selection) follow their pupils.
    const QModelIndexList held = persistentIndexList();
    std::vector<RowRef> refs;
    for (const QModelIndex& index : held)
        refs.push_back(order_.At(static_cast<std::size_t>(index.row())));
    order_.SortBy(ColumnAt(column),
                  order == Qt::AscendingOrder ? Direction::Ascending : Direction::Descending);
    QModelIndexList moved;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // A held row no longer in the order gets an invalid index, which drops it from the current
        // row and selection.
        const auto place = order_.Find(refs[i]);
        moved.push_back(place ? this->index(static_cast<int>(*place), held[i].column())
                              : QModelIndex());
    }
    changePersistentIndexList(held, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ClassTable::Refresh() {
    const std::size_t before = order_.Size();
    // Update gives the changed places only when something changed.
    if (const auto changed = order_.Update())
        Resized(before, *changed);
}

void ClassTable::Filter(std::optional<std::string> text) {
    // A filter can drop or bring back rows anywhere, so views start over.
    beginResetModel();
    order_.Filter(std::move(text));
    endResetModel();
}

void ClassTable::Resized(std::size_t before, PlacesChanged changed) {
    const std::size_t after = order_.Size();
    // Growth and shrinkage are told at the table's end: from 10 rows to 12 inserts rows 10 and 11;
    // from 10 to 8 removes rows 8 and 9.
    if (after > before) {
        beginInsertRows({}, static_cast<int>(before), static_cast<int>(after - 1));
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, static_cast<int>(after), static_cast<int>(before - 1));
        endRemoveRows();
    }
    // Only the rows whose texts changed are drawn again.
    const std::size_t end = std::min(changed.end, after);
    if (changed.first < end)
        emit dataChanged(index(static_cast<int>(changed.first), 0),
                         index(static_cast<int>(end - 1), columnCount() - 1));
}
