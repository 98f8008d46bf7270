// The selection the kit's tests render under: one account called Demo, on a $10,000 basis.
import { vi } from "vitest";
import type { AnalysisBasisView, AnalysisScopeView } from "./types";

export const demoScope: AnalysisScopeView = {
  hasScope: true,
  isProject: false,
  label: "Demo",
  accountCount: 1,
  accountId: "a",
};

export const demoBasis: AnalysisBasisView = {
  scopeKey: "account:a",
  initialBalance: 10000,
  currency: "USD",
  leverage: 100,
  riskPct: 1,
  isEstimatedBalance: false,
  balanceLabel: "$10,000",
  note: "",
  setBasis: vi.fn(),
  resetBasis: vi.fn(),
};
