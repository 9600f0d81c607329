#include "ui/teacher/ClassWindow.h"

#include "ui/look/Look.h"
#include "ui/reader/Accessible.h"
#include "ui/teacher/ClassSummary.h"
#include "ui/teacher/ClassTable.h"
#include "ui/teacher/TeacherMessage.h"
#include "ui/text/LogText.h"

#include "results/ClassWorkbook.h"
#include "results/RecordText.h"
#include "results/SavedLogs.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* Button(const char* objectName, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(objectName));
    return button;
}

// The class's rows, for a screen reader. Told that the table has the focus, a reader says only
// the table's size: it is told the current cell too, so that the teacher hears where in the
// table the keys are. A table view tells a reader that its current cell has the focus
// whenever the current cell moves, even while the focus is elsewhere, and the reader follows
// it there: the current row follows its pupil through the log's changes, so that is told only
// while the table has the focus.
class RowsView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (hasFocus())
            QTableView::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
    void focusInEvent(QFocusEvent* event) override {
        QTableView::focusInEvent(event);
        // After the focus event of the table itself, which the widget sends once this returns.
        QMetaObject::invokeMethod(
            this, [this] { TellCurrentCell(); }, Qt::QueuedConnection);
    }

private:
    void TellCurrentCell() {
        const QModelIndex current = currentIndex();
        if (!QAccessible::isActive() || !hasFocus() || !current.isValid())
            return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
        QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
        if (QAccessibleInterface* cell =
                cells ? cells->cellAt(current.row(), current.column()) : nullptr) {
            QAccessibleEvent focus(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
};

// How a reader says a choice of the order: a word for its arrow.
QString SpokenOrder(const QString& heading, Qt::SortOrder order) {
    return heading + (order == Qt::AscendingOrder ? QStringLiteral(", по возрастанию")
                                                  : QStringLiteral(", по убыванию"));
}

// A reader of this toolkit's combo boxes finds no chosen item in them, and is told a change of
// their choice as a change of name, which it passes over: it says their description, which is
// the current item's spoken text, and the window tells it a change made by keys.
void DescribeChoice(QComboBox& box) {
    box.setAccessibleDescription(box.currentData(Qt::AccessibleTextRole).toString());
    if (box.hasFocus())
        Announce(box.window(), box.accessibleDescription());
}

} // namespace

ClassWindow::ClassWindow(QStringList logs, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QString::fromUtf8(TeacherTitle));
    setAcceptDrops(true);
    setFont(SystemFont());

    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    auto* filterLabel = new QLabel(QStringLiteral("&Найти участника:"), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("NameFilter"));
    filter_->setAccessibleName(QStringLiteral("Найти участника по имени"));
    filterLabel->setBuddy(filter_);
    auto* sortLabel = new QLabel(QStringLiteral("&Порядок:"), this);
    sorting_ = new QComboBox(this);
    sorting_->setObjectName(QStringLiteral("Sorting"));
    sortLabel->setBuddy(sorting_);
    tools->addWidget(filterLabel);
    tools->addWidget(filter_, 1);
    tools->addWidget(sortLabel);
    tools->addWidget(sorting_);
    auto* open = Button("OpenButton", "&Открыть…", this);
    auto* save = Button("SaveButton", "&Сохранить как…", this);
    auto* sheet = Button("SpreadsheetButton", "Открыть в &таблице", this);
    tools->addWidget(open);
    tools->addWidget(save);
    tools->addWidget(sheet);

    auto* split = new QSplitter(this);
    layout->addWidget(split, 1);
    view_ = new RowsView(split);
    view_->setObjectName(QStringLiteral("ClassTable"));
    view_->setAccessibleName(QStringLiteral("Результаты участников"));
    view_->setSortingEnabled(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setTabKeyNavigation(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    summary_ = new ClassSummary(split);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({640, 420});

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LogStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    status_->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(status_);

    // The keys go in the order seen, from the filter, where the keyboard starts.
    filter_->setFocus();
    setTabOrder(view_, summary_);

    connect(open, &QPushButton::clicked, this, [this] { Choose(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveAs(); });
    connect(sheet, &QPushButton::clicked, this, [this] { OpenInSpreadsheet(); });
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        Filter(text);
        // The rows change away from the focus: a reader says how many are left.
        Announce(this, QStringLiteral("Найдено участников: %1").arg(table_->rowCount()));
    });
    connect(sorting_, &QComboBox::activated, this, [this](int choice) { SortBy(choice); });
    connect(sorting_, &QComboBox::currentIndexChanged, this, [this] { DescribeChoice(*sorting_); });
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    auto* copy = new QAction(view_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    view_->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { CopyRow(); });

    resize(1100, 640);
    Open(std::move(logs));
    timer_.start(LookInterval);
}

ClassWindow::~ClassWindow() = default;

std::vector<std::string> ClassWindow::Paths() const {
    std::vector<std::string> paths;
    for (const QString& log : logs_)
        paths.push_back(QFile::encodeName(log).toStdString());
    return paths;
}

void ClassWindow::Open(QStringList logs) {
    logs_ = std::move(logs);
    view_->setModel(nullptr);
    delete table_;
    followers_.clear();
    models_.clear();
    std::vector<ClassModel*> models;
    QStringList names;
    for (const std::string& path : Paths()) {
        models_.push_back(std::make_unique<ClassModel>());
        followers_.push_back(std::make_unique<LogFollower>(path, *models_.back()));
        followers_.back()->Look();
        models.push_back(models_.back().get());
    }
    for (const QString& log : logs_)
        names << QFileInfo(log).fileName();
    order_ = std::make_unique<ClassOrder>(models);
    table_ = new ClassTable(*order_, names, this);
    view_->setModel(table_);
    // The log's order until a column is chosen.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Each column in both directions, as a click on its heading gives.
    sorting_->clear();
    for (int column = 0; column < table_->columnCount(); ++column) {
        const QString heading =
            table_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            sorting_->addItem(heading + (order == Qt::AscendingOrder ? QStringLiteral(" ↑")
                                                                     : QStringLiteral(" ↓")));
            sorting_->setItemData(
                sorting_->count() - 1,
                SpokenOrder(
                    table_->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                    order),
                Qt::AccessibleTextRole);
        }
    }
    sorting_->setCurrentIndex(0);
    DescribeChoice(*sorting_);
    connect(view_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, sorting_,
            [this](int column, Qt::SortOrder order) {
                sorting_->setCurrentIndex(column < 0 ? 0
                                                     : column * 2 + (order == Qt::DescendingOrder));
            });
    Filter(filter_->text());
    // Each column as wide as its heading, the names wider: the rows may not have come yet.
    const QFontMetrics metrics = view_->horizontalHeader()->fontMetrics();
    for (int column = 0; column < table_->columnCount(); ++column) {
        const QString heading =
            table_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const bool name = table_->ColumnAt(column) == Column::Participant;
        view_->setColumnWidth(column, std::max(metrics.horizontalAdvance(heading) + 24,
                                               name ? metrics.averageCharWidth() * 28 : 0));
    }
    ShowStatus();
}

bool ClassWindow::Look() {
    bool changed = false;
    for (auto& follower : followers_)
        changed = follower->Look() || changed;
    if (!changed)
        return false;
    // The current row stays on its pupil wherever the change moves it.
    const QModelIndex current = view_->currentIndex();
    std::optional<RowRef> held;
    if (current.isValid() && static_cast<std::size_t>(current.row()) < order_->Size())
        held = order_->At(static_cast<std::size_t>(current.row()));
    table_->Refresh();
    if (held) {
        if (const auto place = order_->Find(*held)) {
            const QModelIndex moved = table_->index(static_cast<int>(*place), current.column());
            if (moved != current)
                view_->selectionModel()->setCurrentIndex(
                    moved, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    ShowStatus();
    return true;
}

void ClassWindow::Filter(const QString& text) {
    // A text the log cannot hold is in no name.
    std::optional<std::string> bytes;
    if (FitsTheLog(text))
        bytes = ToLogBytes(text);
    table_->Filter(std::move(bytes));
}

void ClassWindow::SortBy(int choice) {
    if (choice >= 0)
        view_->sortByColumn(choice / 2, choice % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ClassWindow::CopyRow() {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    QStringList cells;
    for (int column = 0; column < table_->columnCount(); ++column)
        cells << table_->index(current.row(), column).data().toString();
    QGuiApplication::clipboard()->setText(cells.join(QLatin1Char('\t')));
}

void ClassWindow::ShowStatus() {
    Summary totals;
    QStringList lines;
    for (std::size_t log = 0; log < followers_.size(); ++log) {
        totals += models_[log]->Totals();
        const LogFollower& follower = *followers_[log];
        if (!follower.Problem().empty()) {
            lines << FromUtf8(follower.Problem());
            continue;
        }
        QStringList notes;
        for (const LogNote& note : models_[log]->Notes())
            notes << FromUtf8(NoteText(note));
        lines << QStringLiteral("Журнал: %1")
                         .arg(QDir::toNativeSeparators(logs_[static_cast<int>(log)])) +
                     (notes.isEmpty() ? QString()
                                      : QStringLiteral(" (") + notes.join(QStringLiteral("; ")) +
                                            QLatin1Char(')'));
    }
    // A new text lays the window out again: only when it is new.
    if (const QString text = lines.join(QLatin1Char('\n')); text != status_->text()) {
        status_->setText(text);
        status_->setAccessibleName(text);
    }
    summary_->Show(totals);
}

void ClassWindow::Choose() {
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Открыть журналы"), logs_.isEmpty() ? QString() : logs_.front(),
        QStringLiteral("Журналы результатов (*.log);;Все файлы (*)"));
    if (!chosen.isEmpty())
        Open(chosen);
}

void ClassWindow::SaveAs() {
    const QString workbook = QStringLiteral("Книга Excel (*.xlsx)");
    const QString csv = QStringLiteral("Текст CSV (*.csv)");
    QString format = workbook;
    QString target = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить результаты"),
                                                  QStringLiteral("results.xlsx"),
                                                  workbook + QStringLiteral(";;") + csv, &format);
    if (target.isEmpty())
        return;
    const bool asCsv = format == csv || target.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    const QString suffix = asCsv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    if (QFileInfo(target).suffix().isEmpty())
        target += suffix;
    Tell(NotSavedMessage(SaveLogs(Paths(), QFile::encodeName(target).toStdString(),
                                  asCsv ? SavedAs::Csv : SavedAs::Workbook)));
}

void ClassWindow::OpenInSpreadsheet() {
    Tell(OpenLogsInSpreadsheet(Paths()));
}

void ClassWindow::Tell(const std::string& failure) {
    if (!failure.empty())
        TeacherMessage(FromUtf8(failure))->exec();
}

void ClassWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ClassWindow::dropEvent(QDropEvent* event) {
    QStringList dropped;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            dropped << url.toLocalFile();
    if (dropped.isEmpty())
        return;
    event->acceptProposedAction();
    Open(dropped);
}
