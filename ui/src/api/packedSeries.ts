// Expansion of the engine's packed time/value series ({__kvtv__: 1, t, v base64 columns}).

const MAX_SAFE = Number.MAX_SAFE_INTEGER;
const MAX_SAFE_BIG = BigInt(MAX_SAFE);

function decodeBase64(text: string): Uint8Array | null {
  try {
    const bin = atob(text);
    const out = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
    return out;
  } catch {
    return null;
  }
}

const pad = (n: number) => (n < 10 ? `0${n}` : String(n));

export function utcTimeText(ms: number): string {
  const d = new Date(ms);
  return (
    `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}` +
    `T${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}Z`
  );
}

function isPacked(o: Record<string, unknown>): boolean {
  if (o.__kvtv__ !== 1) return false;
  if (typeof o.time_key !== "string" || typeof o.value_key !== "string") return false;
  if (typeof o.t !== "string" || typeof o.v !== "string") return false;
  const n = Number(o.n);
  return (
    (typeof o.n === "number" || typeof o.n === "string") &&
    Number.isInteger(n) &&
    n >= 0 &&
    n <= MAX_SAFE
  );
}

function decode(o: Record<string, unknown>): Record<string, unknown>[] | null {
  const count = Number(o.n);
  const t = decodeBase64(o.t as string);
  const v = decodeBase64(o.v as string);
  if (!t || !v || t.length !== count * 8 || v.length !== count * 8) return null;
  const tv = new DataView(t.buffer, t.byteOffset, t.byteLength);
  const vv = new DataView(v.buffer, v.byteOffset, v.byteLength);
  const timeKey = o.time_key as string;
  const valueKey = o.value_key as string;
  const out: Record<string, unknown>[] = new Array(count);
  for (let i = 0; i < count; i++) {
    const time = tv.getBigInt64(i * 8, true);
    if (time > MAX_SAFE_BIG || time < -MAX_SAFE_BIG) return null;
    const value = vv.getFloat64(i * 8, true);
    if (!Number.isFinite(value)) return null;
    out[i] = { [timeKey]: utcTimeText(Number(time) * 1000), [valueKey]: value };
  }
  return out;
}

export function expandPackedSeries(value: unknown): unknown {
  if (value === null || typeof value !== "object") return value;
  if (Array.isArray(value)) {
    for (let i = 0; i < value.length; i++) value[i] = expandPackedSeries(value[i]);
    return value;
  }
  const obj = value as Record<string, unknown>;
  if (isPacked(obj)) {
    const decoded = decode(obj);
    if (decoded) return decoded;
  }
  for (const key of Object.keys(obj)) obj[key] = expandPackedSeries(obj[key]);
  return obj;
}
