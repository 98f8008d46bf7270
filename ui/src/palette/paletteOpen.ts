// Whether the palette is open. Kept outside the lazily loaded palette, so the search button can
// ask for it to open before its script has arrived.
import { create } from "zustand";

interface PaletteOpenState {
  open: boolean;
  setOpen: (open: boolean) => void;
  toggle: () => void;
}

export const usePaletteOpen = create<PaletteOpenState>((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
  toggle: () => set((s) => ({ open: !s.open })),
}));
