#pragma once

#include "results/ClassModel.h"
#include "results/ClassOrder.h"
#include "results/LogFollower.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class ClassSummary;
class ClassTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// The teacher's window on the class: the logs' records as a table, sortable and filtered by
// name, and the summary with its chart, both kept up with the logs while they are written.
// It only reads the logs. Problems with a log are said in the window, which goes on looking.
class ClassWindow : public QWidget {
public:
    // How often the logs are looked at: a write shows within two looks.
    static constexpr int LookInterval = 500; // ms

    explicit ClassWindow(QStringList logs, QWidget* parent = nullptr);
    ~ClassWindow() override;

    // Shows these logs in place of the ones shown.
    void Open(QStringList logs);
    // Looks at the logs now; true when something changed.
    bool Look();

    const QStringList& Logs() const { return logs_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Choose();
    void SaveAs();
    void OpenInSpreadsheet();
    void Filter(const QString& text);
    void SortBy(int choice);
    // The selected row's cells as text, a tab between them, as a spreadsheet pastes them.
    void CopyRow();
    void ShowStatus();
    void Tell(const std::string& failure);
    std::vector<std::string> Paths() const;

    QStringList logs_;
    std::vector<std::unique_ptr<ClassModel>> models_;
    std::vector<std::unique_ptr<LogFollower>> followers_;
    std::unique_ptr<ClassOrder> order_;
    ClassTable* table_ = nullptr;
    QTableView* view_;
    QLineEdit* filter_;
    QComboBox* sorting_; // the columns' orders, for the keyboard
    ClassSummary* summary_;
    QLabel* status_;
    QTimer timer_;
};
