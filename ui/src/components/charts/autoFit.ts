// Decides when the equity chart refits its view on resize: only for real width changes, with
// data shown, and never against a user who has scrolled or zoomed since the data last changed.

export class AutoFitController {
  width: number;
  hasData = false;
  userControlled = false;

  constructor(width: number) {
    this.width = Math.max(1, width);
  }

  /** Records the new width; true when the view should be fitted. */
  resize(width: number): boolean {
    const w = Math.max(1, width);
    const changed = Math.abs(w - this.width) > 1;
    this.width = w;
    return changed && this.hasData && !this.userControlled;
  }

  setHasData(has: boolean): void {
    this.hasData = has;
    if (has) this.userControlled = false;
  }

  markUserControlled(): void {
    this.userControlled = true;
  }
}
