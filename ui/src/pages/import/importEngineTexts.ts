// The import's data-quality notes and basis notes, which the engine writes in Simplified Chinese:
// each known text is shown through the translation tables with its figures, an unknown one as it is.
import { t } from "../../i18n";

// The engine's text, the key that says it, and the names of the figures it carries in order.
const TEXTS: [RegExp, string, string[]][] = [
  [/^交易笔数少于 30 笔（(\d+) 笔）$/, "import.dq_issue_under_30", ["n"]],
  [/^样本太少，统计指标波动很大，结论仅供参考$/, "import.dq_impact_under_30", []],
  [/^交易笔数少于 100 笔（(\d+) 笔）$/, "import.dq_issue_under_100", ["n"]],
  [/^样本偏少，风险与分布类指标的置信度有限$/, "import.dq_impact_under_100", []],
  [/^缺少止损的交易占 (\d+%)$/, "import.dq_issue_no_sl", ["pct"]],
  [/^无法按止损计算 R 倍数，止损诊断不可用$/, "import.dq_impact_no_sl", []],
  [/^缺少止盈的交易占 (\d+%)$/, "import.dq_issue_no_tp", ["pct"]],
  [/^止盈诊断不可用$/, "import.dq_impact_no_tp", []],
  [/^缺少 EA 魔术号的交易占 (\d+%)$/, "import.dq_issue_no_magic", ["pct"]],
  [/^无法按 EA（魔术号）拆分分析$/, "import.dq_impact_no_magic", []],
  [/^几乎所有交易都没有手续费和隔夜利息（(\d+%)）$/, "import.dq_issue_no_cost", ["pct"]],
  [/^报告可能未包含交易成本，净利润可能被高估$/, "import.dq_impact_no_cost", []],
  [/^(\d+) 笔交易的平仓时间早于开仓时间$/, "import.dq_issue_close_before_open", ["n"]],
  [/^持仓时长与时段统计会失真$/, "import.dq_impact_close_before_open", []],
  [/^交易日少于 20 天（(\d+) 天）$/, "import.dq_issue_few_days", ["n"]],
  [/^年化与日度指标不可靠$/, "import.dq_impact_few_days", []],
  [/^初始资金取自报告摘要$/, "import.basis_note_summary", []],
  [/^初始资金取自报告首笔成交前的余额$/, "import.basis_note_opening_balance", []],
  [/^初始资金取自第一笔入金$/, "import.basis_note_first_deposit", []],
  [/^报告未给出初始资金，按 10000 估算$/, "import.basis_note_no_initial", []],
  [/^报告未给出杠杆，按 1:100 估算$/, "import.basis_note_no_leverage", []],
];

export function engineImportText(text: unknown): string {
  const s = typeof text === "string" ? text : String(text ?? "");
  for (const [pattern, key, names] of TEXTS) {
    const m = pattern.exec(s);
    if (m) return t(key, Object.fromEntries(names.map((name, i) => [name, m[i + 1]])));
  }
  return s;
}
