// Display formatters: missing or non-finite numbers never show as 0.

let defaultCurrency = "USD";

export function setDefaultCurrency(code: string | null | undefined): void {
  const c = (code ?? "").trim().toUpperCase();
  defaultCurrency = c === "" ? "USD" : c;
}

export const getDefaultCurrency = () => defaultCurrency;

const SYMBOLS: Record<string, string> = {
  USD: "$",
  EUR: "€",
  GBP: "£",
  JPY: "¥",
  CNY: "¥",
  CNH: "¥",
  AUD: "A$",
  CAD: "C$",
  NZD: "NZ$",
  HKD: "HK$",
  SGD: "S$",
  CHF: "CHF ",
};

const isNum = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

export function formatNumber(value: unknown, digits = 2): string {
  if (!isNum(value)) return "N/A";
  return value.toLocaleString("en-US", {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
  });
}

export function currencySymbol(code: string = defaultCurrency): string {
  const c = (code ?? "").trim().toUpperCase() || "USD";
  return SYMBOLS[c] ?? `${c} `;
}

export function formatCurrency(value: unknown, code: string = defaultCurrency): string {
  const sym = currencySymbol(code);
  if (!isNum(value)) return `${sym}N/A`;
  const body = formatNumber(Math.abs(value), 2);
  return value < 0 ? `-${sym}${body}` : `${sym}${body}`;
}

export function formatPercent(value: unknown, digits = 2): string {
  return `${formatNumber(value, digits)}%`;
}

export function formatWholeCurrency(value: unknown, options: { showPlus?: boolean } = {}): string {
  if (!isNum(value)) return "—";
  const sym = currencySymbol();
  const body = Math.abs(value).toLocaleString(undefined, { maximumFractionDigits: 0 });
  if (value < 0) return `-${sym}${body}`;
  if (value > 0 && options.showPlus) return `+${sym}${body}`;
  return `${sym}${body}`;
}

export function formatPercentRaw(value: unknown, digits = 2): string {
  return isNum(value) ? `${value.toFixed(digits)}%` : "—";
}

export function formatPercentClamped(value: unknown, digits = 1, limit = 999): string {
  if (!isNum(value)) return "—";
  if (value > limit) return `>+${limit}%`;
  if (value < -limit) return `<-${limit}%`;
  return `${value.toFixed(digits)}%`;
}

export function formatFixed(value: unknown, digits = 2): string {
  return isNum(value) ? value.toFixed(digits) : "—";
}

// "$" for USD, else the code and a blank; no decimals, the display locale's grouping.
export function formatBalanceLabel(amount: number, currency = "USD"): string {
  const c = (currency || "USD").toUpperCase();
  const body = Math.round(amount).toLocaleString(undefined, { maximumFractionDigits: 0 });
  return c === "USD" ? `$${body}` : `${c} ${body}`;
}

export function dataUrlToBlob(dataUrl: string): { bytes: Uint8Array; type: string } {
  const fail = () => new Error("图片生成结果格式不正确");
  if (typeof dataUrl !== "string" || !dataUrl.startsWith("data:")) throw fail();
  const comma = dataUrl.indexOf(",");
  if (comma < 0) throw fail();
  const header = dataUrl.slice(5, comma).toLowerCase();
  const type = header.split(";")[0] || "image/png";
  const rest = dataUrl.slice(comma + 1);
  if (header.includes(";base64")) {
    const bin = atob(rest);
    const bytes = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
    return { bytes, type };
  }
  return { bytes: new TextEncoder().encode(decodeURIComponent(rest)), type };
}
