// The dashboard's loading shape in the content area of the entry page's frame: a header card,
// five KPI cards, the chart and the table of latest trades. Drawn by the boot style's classes,
// which need nothing but the entry page.
const bars = (n: number, className: string) =>
  Array.from({ length: n }, (_, i) => <div key={i} className={`boot-bar ${className}`} />);

export function BootContent() {
  return (
    <div className="boot-content" aria-hidden="true">
      <div className="boot-card boot-header">
        <div className="boot-lines">
          <div className="boot-bar boot-b-title" />
          <div className="boot-bar boot-b-sub" />
        </div>
        <div className="boot-bar boot-b-pill" />
      </div>
      <div className="boot-kpis">
        {Array.from({ length: 5 }, (_, i) => (
          <div key={i} className="boot-card boot-kpi">
            <div className="boot-bar boot-b-label" />
            <div className="boot-bar boot-b-value" />
          </div>
        ))}
      </div>
      <div className="boot-row">
        <div className="boot-card boot-chart" />
        <div className="boot-card boot-table">
          {Array.from({ length: 5 }, (_, i) => (
            <div key={i} className="boot-trow">
              {bars(3, "boot-b-cell")}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
