// For tests: a write made by another page moves the mutation epoch, as a restored backup does.
import { act } from "react";
import { EPOCH_KEY, currentMutationEpoch } from "./client";

export function moveMutationEpoch(): void {
  const next = String(currentMutationEpoch() + 1000);
  act(() => {
    window.localStorage.setItem(EPOCH_KEY, next);
    window.dispatchEvent(new StorageEvent("storage", { key: EPOCH_KEY, newValue: next }));
  });
}
