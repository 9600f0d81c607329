/*
 * Adds a translator that gives Russian for the listed Qt control texts. It matches on context and
 * English text. For anything else it answers with an empty string, so that text is not translated
 * here.
 */
#include "ui/text/QtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstring>

namespace {

struct QtText {
    const char* context;
    const char* english;
    const char* russian;
};

// Only the texts of the Qt controls these windows use; everything else keeps Qt's own.
constexpr QtText Texts[] = {
    {"QTabBar", "Scroll Left", "Прокрутить влево"},
    {"QTabBar", "Scroll Right", "Прокрутить вправо"},
    {"QLineEdit", "&Undo", "&Отменить"},
    {"QLineEdit", "&Redo", "&Повторить"},
    {"QLineEdit", "Cu&t", "&Вырезать"},
    {"QLineEdit", "&Copy", "&Копировать"},
    {"QLineEdit", "&Paste", "В&ставить"},
    {"QLineEdit", "Delete", "Удалить"},
    {"QLineEdit", "Select All", "Выделить всё"},
};

class RussianQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Holds its texts in the table rather than a loaded file, so it reports itself as not empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        // A missing context or source text gets no translation.
        if (!context || !sourceText)
            return QString();
        for (const QtText& text : Texts) {
            if (std::strcmp(context, text.context) == 0 &&
                std::strcmp(sourceText, text.english) == 0)
                return QString::fromUtf8(text.russian);
        }
        return QString();
    }
};

} // namespace

void InstallQtTexts() {
    // The application is the translator's parent, so it lives as long as the application.
    QCoreApplication::installTranslator(new RussianQtTexts(QCoreApplication::instance()));
}
