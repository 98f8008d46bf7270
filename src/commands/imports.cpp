// Import commands: format detection, import, CSV repair, sample data, batches and undo. The
// file-taking commands check the file first and send its canonical path.
#include <array>

#include "commands/forwarding.hpp"
#include "commands/input_file.hpp"

namespace kovra::commands {
namespace {

using Fill = ForwardParam::Fill;

// Constant tables turn each import command into one engine call. A CommandRow ties the command's
// name and argument list to a forward_body instance, whose ForwardRow says which engine method to
// call and how its parameters are filled. The two sides are linked by position: a ForwardParam's
// number is an index into the command's ParamSpec array, so reordering arguments means renumbering
// the parameters.
constexpr std::array<std::string_view, 5> kReportExtensions{"html", "htm", "xlsx", "xls", "csv"};
constexpr std::array<std::string_view, 1> kCsvExtensions{"csv"};
// The leading 0 is the argument index of the path; forward_params overwrites each parameter with
// that index by the canonical path.
constexpr InputFileRule kReportFile{0, kImportFileLimit, kReportExtensions};
constexpr InputFileRule kCsvFile{0, kImportFileLimit, kCsvExtensions};

constexpr ParamSpec kFilePathArg{"filePath", ArgKind::Required, ArgType::Text};
constexpr ParamSpec kAccountIdArg{"accountId", ArgKind::Optional, ArgType::Text};
// Fixed to index 0, so kFilePathArg must stay first in each argument array used with it.
constexpr ForwardParam kFilePathParam{"file_path", 0};

constexpr std::array<ParamSpec, 1> kFileArgs{kFilePathArg};
constexpr std::array<ForwardParam, 1> kFileParams{kFilePathParam};
constexpr ForwardRow kDetect{"parsers.detect", kFileParams, ParamsShape::Object, &kReportFile};
constexpr ForwardRow kPreview{"imports.repair_preview", kFileParams, ParamsShape::Object,
                              &kCsvFile};

constexpr std::array<ParamSpec, 3> kImportArgs{
    kFilePathArg, kAccountIdArg, ParamSpec{"sourceType", ArgKind::Optional, ArgType::Text}};
// These use the default fill, so an omitted optional argument is still sent, as null.
constexpr std::array<ForwardParam, 3> kImportParams{kFilePathParam, ForwardParam{"account_id", 1},
                                                    ForwardParam{"source_type", 2}};
constexpr ForwardRow kImport{"imports.run", kImportParams, ParamsShape::Object, &kReportFile};

constexpr std::array<ParamSpec, 4> kRepairedArgs{
    kFilePathArg, ParamSpec{"mapping", ArgKind::Required, ArgType::Json}, kAccountIdArg,
    ParamSpec{"accountHint", ArgKind::Optional, ArgType::Json}};
constexpr std::array<ForwardParam, 4> kRepairedParams{kFilePathParam, ForwardParam{"mapping", 1},
                                                      ForwardParam{"account_id", 2},
                                                      ForwardParam{"account_hint", 3}};
constexpr ForwardRow kRepaired{"imports.run_repaired_csv", kRepairedParams, ParamsShape::Object,
                               &kCsvFile};

// With no parameters the default Object shape sends an empty object, not null.
constexpr ForwardRow kSample{"imports.create_sample_data", {}};

constexpr std::array<ParamSpec, 2> kListArgs{
    kAccountIdArg, ParamSpec{"includeLibrary", ArgKind::Optional, ArgType::Bool}};
// include_library is left out both when absent and when false.
constexpr std::array<ForwardParam, 2> kListParams{
    ForwardParam{"account_id", 0}, ForwardParam{"include_library", 1, Fill::OnlyWhenTrue}};
constexpr ForwardRow kList{"imports.list", kListParams};

constexpr std::array<ParamSpec, 1> kUndoArgs{
    ParamSpec{"importId", ArgKind::Required, ArgType::Text}};
constexpr std::array<ForwardParam, 1> kUndoParams{ForwardParam{"import_id", 0}};
constexpr ForwardRow kUndo{"imports.undo", kUndoParams};

// Each row must pair a ForwardRow with the argument array its indices were written for.
constexpr std::array<CommandRow, 7> kImportsCommands{{
    {"kovra_detect_format", true, kFileArgs, &forward_body<kDetect>},
    {"kovra_import_file", true, kImportArgs, &forward_body<kImport>},
    {"kovra_repair_import_preview", true, kFileArgs, &forward_body<kPreview>},
    {"kovra_import_repaired_csv", true, kRepairedArgs, &forward_body<kRepaired>},
    {"kovra_create_sample_data", true, {}, &forward_body<kSample>},
    {"kovra_list_imports", true, kListArgs, &forward_body<kList>},
    {"kovra_undo_import", true, kUndoArgs, &forward_body<kUndo>},
}};

}  // namespace

std::span<const CommandRow> imports_commands() { return kImportsCommands; }

}  // namespace kovra::commands
