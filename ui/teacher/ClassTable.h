#pragma once

#include "results/ClassOrder.h"
#include "results/Schema.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The class's rows for a table view, in the order's order: the texts are made for the rows
// on screen only, so a log of millions of rows costs nothing here.
class ClassTable : public QAbstractTableModel {
public:
    // With more than one log, the first column names each row's log.
    ClassTable(ClassOrder& order, QStringList logNames, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    Column ColumnAt(int section) const { return columns_[static_cast<std::size_t>(section)]; }
    // Takes in what the logs' models changed.
    void Refresh();
    // Keeps the rows whose name holds the text (see ClassOrder::Filter).
    void Filter(std::optional<std::string> text);

private:
    QString Text(RowRef ref, Column column) const;
    // Tells the view of rows added or taken at the end and of the rows changed.
    void Resized(std::size_t before, PlacesChanged changed);

    ClassOrder& order_;
    QStringList logNames_;
    std::vector<Column> columns_;
    // The maker of the cells of the row whose text is asked for, its room reused.
    mutable RecordCells cells_{Controls::AsPictures};
};
