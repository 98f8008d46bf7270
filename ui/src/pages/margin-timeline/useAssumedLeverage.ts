// The margin page's assumed leverage: it starts at the basis's leverage and goes back to it
// whenever the scope or the basis's own leverage changes; a chip choice holds until then.
import { useState } from "react";

export function useAssumedLeverage(scopeKey: string, basisLeverage: number) {
  const origin = `${scopeKey}|${basisLeverage}`;
  const [state, setState] = useState({ origin, leverage: basisLeverage });
  if (state.origin !== origin) setState({ origin, leverage: basisLeverage });
  const leverage = state.origin === origin ? state.leverage : basisLeverage;
  return [leverage, (v: number) => setState({ origin, leverage: v })] as const;
}
