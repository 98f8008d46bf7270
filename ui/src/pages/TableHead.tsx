// The header row of the workspace pages' tables: muted labels, each aligned like its column.
import type { ReactNode } from "react";

export type Column = [label: ReactNode, align?: "left" | "right"];

export function TableHead({ columns, className }: { columns: Column[]; className?: string }) {
  return (
    <thead className={`text-text-muted ${className ?? ""}`}>
      <tr>
        {columns.map(([label, align = "left"], i) => (
          <th
            key={i}
            className={`py-1 font-normal ${align === "right" ? "text-right" : "text-left"}`}
          >
            {label}
          </th>
        ))}
      </tr>
    </thead>
  );
}
