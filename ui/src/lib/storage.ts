// Guarded local storage: reads fall back, failing writes are ignored. Read through the global
// object, so that the build's prerendering of the frame can give it the storage of a variant.
export function readStorage(key: string): string | null {
  try {
    return globalThis.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStorage(key: string, value: string): void {
  try {
    globalThis.localStorage.setItem(key, value);
  } catch {
    // storage full or unavailable
  }
}

export function removeStorage(key: string): void {
  try {
    globalThis.localStorage.removeItem(key);
  } catch {
    // unavailable
  }
}

export function readJson<T = unknown>(key: string): T | null {
  const text = readStorage(key);
  if (text === null) return null;
  try {
    return JSON.parse(text) as T;
  } catch {
    return null;
  }
}

export function removeKeysWithPrefix(prefixes: string[]): void {
  try {
    const ls = globalThis.localStorage;
    for (let i = ls.length - 1; i >= 0; i--) {
      const key = ls.key(i);
      if (key && prefixes.some((p) => key.startsWith(p))) ls.removeItem(key);
    }
  } catch {
    // unavailable
  }
}
