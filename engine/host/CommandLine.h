#pragma once
// Command lines described by a table: each CommandOption names an option, the
// placeholder of its value (none for a switch), its line of help, and what it
// does with the value. The same table parses the arguments (ParseCommandLine)
// and writes the option lines of --help (CommandLineUsage), so an option is
// written once. Executables start from the host's table (HostOptionTable in
// HostOptions.h) and add their own entries.
//
// Parsing rules: every argument must be an option of the table; an option with
// a value takes the next argument, which must not itself be an option (nothing
// starting with "--"); an optional value ("[DIR]") is taken only when the next
// argument is not an option. The first error stops the parse.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct CommandOption {
  enum class ValueKind : int32_t { None, Required, Optional };
  std::string Name;         // "--frames"
  std::string Placeholder;  // "N"; empty for a switch
  ValueKind Kind = ValueKind::None;
  std::string Help;
  // Applies the value (empty for a switch or an absent optional value); returns
  // the reason it is refused, empty when it is taken.
  std::function<std::string(const std::string& value)> Apply;
};

using CommandTable = std::vector<CommandOption>;

// Entry makers, so that one option is one line of a table.
CommandOption SwitchOption(std::string name, std::string help, bool& target);
CommandOption SwitchOption(std::string name, std::string help, std::function<void()> apply);
CommandOption TextOption(std::string name, std::string placeholder, std::string help, std::string& target);
CommandOption IntOption(std::string name, std::string placeholder, std::string help, int64_t lo, int64_t hi,
                        int64_t& target);
CommandOption IntOption(std::string name, std::string placeholder, std::string help, int64_t lo, int64_t hi,
                        int32_t& target);
CommandOption ValueOption(std::string name, std::string placeholder, std::string help,
                          std::function<std::string(const std::string&)> apply);
// An option whose value may be left out (the placeholder is shown in brackets).
CommandOption OptionalValueOption(std::string name, std::string placeholder, std::string help,
                                  std::function<std::string(const std::string&)> apply);

// Applies every argument through the table. False with error set (naming the
// argument) on the first unknown option, missing value or refused value.
bool ParseCommandLine(const CommandTable& table, const std::vector<std::string>& args, std::string& error);
// One aligned line per option, in table order.
std::string CommandLineUsage(const CommandTable& table);

// Value readers for Apply functions: true and out set when text is a whole
// number (or number) in range.
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out);
bool ParseFloat(const std::string& text, float& out);

}  // namespace engine
