#!/usr/bin/python3
"""Moves the analysis groups of engine/methods/ into engine/analysis/, each ending with its rows.

Mechanical only: the file is renamed (git mv), its rows function becomes
KOVRA_ANALYSIS_ROWS(stem), its namespace becomes the analyses', and the method-layer helpers it
calls are qualified with methods::. Bodies are not touched otherwise.

  scripts/dev/move-analysis-rows.py            # from the repository's root
"""
import re
import subprocess
import pathlib

# group file -> (analysis file stem, rows stem)
MOVES = {
    "metrics": "metrics",
    "advanced": "advanced",
    "strategy": "strategy",
    "strategy_meta": "strategy_meta",
    "professional": "professional",
    "retail": "retail",
    "compare": "compare",
    "coach": "coach",
    "psychology": "psychology",
    "ps": "position_sizing",
    "stress_scenarios": "stress_scenarios",
    "cluster": "cluster",
    "ai": "ai_review",
    "robustness": "robustness",
    "report": "reports",
}

# The method layer's helpers an analysis calls (common/params.hpp, common/param_choices.hpp,
# core_bridge/, frame/over_selection.hpp, frame/account_days.hpp, store/store_access.hpp).
HELPERS = ["required_text", "optional_text", "optional_bool", "integer", "required_integer",
           "number", "number_above", "one_of", "core_outcome", "run_core", "run_core_on",
           "through_core", "over_selection", "connect", "in_transaction", "day_offsets"]
CALL = re.compile(r"(?<![\w:.>])(" + "|".join(HELPERS) + r")(?=\s*[(<])")


def rewrite(text, group, stem):
    text = text.replace('#include "methods/method_groups.hpp"', '#include "analysis/analysis_rows.hpp"')
    text = text.replace('#include "methods/analysis_parts.hpp"', '#include "analysis/analysis_parts.hpp"')
    text = text.replace("namespace kovra::engine::methods {", "namespace kovra::engine::analysis {")
    text = text.replace("}  // namespace kovra::engine::methods", "}  // namespace kovra::engine::analysis")
    text = re.sub(r"^MethodRows " + group + r"_method_rows\(\) \{", "KOVRA_ANALYSIS_ROWS(" + stem + ") {",
                  text, flags=re.M)
    text = re.sub(r"^using analysis::AnalysisData;\n\n?", "", text, flags=re.M)
    return CALL.sub(r"methods::\1", text)


def main():
    root = pathlib.Path(".")
    for group, stem in MOVES.items():
        src = root / "engine" / "methods" / f"{group}_methods.cpp"
        dst = root / "engine" / "analysis" / f"{stem}.cpp"
        subprocess.run(["git", "mv", str(src), str(dst)], check=True)
        dst.write_text(rewrite(dst.read_text(), group, stem))


if __name__ == "__main__":
    main()
