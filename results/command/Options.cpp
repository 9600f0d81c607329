/*
 * Parses the command line with CLI11 into a Parsed value: either the arguments to run with, or an
 * exit code with text for standard output (help, version) or one error line. A formatter of its
 * own builds the help from the same options that are parsed, in the order they were added, with
 * the format options joined into the usage line. Unknown options are kept by CLI11 instead of
 * thrown on, so they can be named in the command's own words after parsing. The exclusion of --csv
 * and --xlsx is set on the options and mapped from CLI11's exception to a message.
 */
#include "results/Options.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace {

// Marks the options that choose an output format; make_help joins exactly those into the usage
// line, so the group set on --csv and --xlsx must be this value.
constexpr std::string_view FormatGroup = "Формат";
// Descriptions start at NameColumn + 2: two spaces of indent, the name, then padding up to
// NameColumn.
constexpr std::size_t NameColumn = 16;

constexpr const char* Description =
    R"(Печатает журнал результатов Ульмарики: одна строка на участника — номер записи,
участник (фамилия и имя как написаны), результаты каждого завершения теста по порядку
и итог (последний результат), затем сводка: сколько участников, сколько закончили тест
и сколько участников получили каждый итог от 0 до 10.

Без ФАЙЛА читается журнал, который пишет сама программа: result.log в папке
$ULMARIKA_DRIVE_C, а если она не задана — в домашней папке.
Журнал только читается: ни запись, ни блокировка, ни изменение файла.)";

constexpr const char* Footer =
    R"(Таблица на экране умещается в ширину терминала (или $COLUMNS): длинное имя
обрезается знаком «…»; в CSV и в книге имена целиком. Имя, записанное другой
программой в UTF-8, показывается прочитанным, с примечанием.

Книга пишется рядом с ТАБЛИЦЕЙ и заменяет её, только когда прочитан каждый
журнал и книга записана целиком: при ошибке прежний файл остаётся как был.

Код выхода: 0 — всё прочитано, 1 — хотя бы один файл не прочитан, 2 — неверный вызов.)";

// "--xlsx ТАБЛИЦА": the option's long name and what it takes.
std::string Shown(const CLI::Option& option) {
    std::string shown = option.get_name();
    if (const std::string takes = option.get_type_name(); !takes.empty())
        shown += " " + takes;
    return shown;
}

// The help in the order the options were given, each option's lines beside its name.
class Help : public CLI::FormatterBase {
public:
    // The name and mode arguments are ignored: the usage line lists the format options as
    // alternatives, then each positional as "[type...]", followed by the description, one entry
    // per option and the footer.
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string formats, positionals, help;
        for (const CLI::Option* option : app->get_options()) {
            // A positional appears only in the usage line, not among the per-option entries.
            if (option->get_positional()) {
                positionals += " [" + option->get_type_name() + "...]";
                continue;
            }
            if (option->get_group() == FormatGroup)
                formats += (formats.empty() ? "" : " | ") + Shown(*option);
            help += Lines(Shown(*option), option->get_description());
        }
        return std::string("Использование: ") + Program + " [" + formats + "]" + positionals +
               "\n" + app->get_description() + "\n\n" + help + "\n" + app->get_footer() + "\n";
    }

private:
    static std::string Lines(const std::string& name, const std::string& description) {
        std::string out = "  " + name;
        // "--csv" (5 characters) gets 11 spaces, so its text starts at 18; a name too long for the
        // column gets just two spaces.
        out.append(name.size() + 2 < NameColumn ? NameColumn - name.size() : 2, ' ');
        // Each line break in a description is followed by NameColumn + 2 spaces, so later lines
        // line up under the first line of a short name.
        for (char c : description) {
            out += c;
            if (c == '\n')
                out.append(NameColumn + 2, ' ');
        }
        return out + "\n";
    }
};

} // namespace

Parsed ParseArguments(int argc, const char* const* argv) {
    Arguments arguments;
    bool csvGiven = false;
    CLI::App app(Description, Program);
    app.footer(Footer);
    app.formatter(std::make_shared<Help>());
    // Unknown options are told in the command's own words, below.
    app.allow_extras();
    // Called with no arguments, it drops CLI11's default help flag; adding it again further down
    // puts it after the format options in the help's order, with a description of its own.
    app.set_help_flag();
    CLI::Option* csv =
        app.add_flag("--csv", csvGiven,
                     "те же строки в CSV (RFC 4180, UTF-8) для электронной таблицы;\n"
                     "у нескольких файлов первый столбец называет файл")
            ->group(std::string(FormatGroup));
    CLI::Option* workbook =
        app.add_option("--xlsx", arguments.workbook,
                       "записать книгу Excel (.xlsx): лист «Записи» с участниками\n"
                       "(имя — всегда текст, результаты — числа) и лист «Итоги»\n"
                       "со сводкой и диаграммой результатов от 0 до 10")
            ->type_name("ТАБЛИЦА")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
            ->group(std::string(FormatGroup));
    // With both flags given, parse throws ExcludesError, caught below.
    csv->excludes(workbook);
    app.set_help_flag("-h,--help", "эта справка");
    app.set_version_flag("--version", std::string(Program) + " " + ULMARIKA_VERSION,
                         "версия программы");
    // Collects every argument that is not an option; its type name shows in the usage line.
    app.add_option("files", arguments.files)->type_name("ФАЙЛ");

    Parsed parsed;
    // Every error return keeps Usage; only help, version and a full parse set Success.
    parsed.exit = Usage;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        parsed.exit = Success;
        parsed.out = app.help();
        return parsed;
    } catch (const CLI::CallForVersion& version) {
        parsed.exit = Success;
        parsed.out = std::string(version.what()) + "\n";
        return parsed;
    } catch (const CLI::ExcludesError&) {
        parsed.error = "--csv и --xlsx вместе не задаются; справка: --help";
        return parsed;
    } catch (const CLI::ArgumentMismatch&) {
        parsed.error = "после --xlsx нужно имя файла книги; справка: --help";
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.error = std::string("неверный вызов: ") + error.what() + "; справка: --help";
        return parsed;
    }
    // Only the first unknown argument is named.
    if (const std::vector<std::string> unknown = app.remaining(); !unknown.empty()) {
        parsed.error = "неизвестный ключ «" + unknown.front() + "»; справка: --help";
        return parsed;
    }
    // --xlsx given an empty value: the parse succeeds but there is no file to write.
    if (workbook->count() > 0 && arguments.workbook.empty()) {
        parsed.error = "после --xlsx нужно имя файла книги; справка: --help";
        return parsed;
    }
    // Both flags together were already rejected, so at most one of the two tests holds; neither
    // gives the table.
    arguments.format = csvGiven                ? Format::Csv
                       : workbook->count() > 0 ? Format::Workbook
                                               : Format::Table;
    parsed.exit = Success;
    parsed.arguments = std::move(arguments);
    return parsed;
}
