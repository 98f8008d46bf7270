// Decides when the equity chart refits its view on resize: only for real width changes, with
// data shown, and never against a user who has scrolled or zoomed since the data last changed.

export class AutoFitController {
  width: number;
  plotWidth = 0;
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

  /**
   * Records the new width of the plot area (the box less its price scale, which widens once the
   * labels of new data are measured); true when the view should be fitted again.
   */
  resizePlot(width: number): boolean {
    const changed = Math.abs(width - this.plotWidth) > 1;
    this.plotWidth = width;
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
