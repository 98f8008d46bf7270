// What the engine answers to the report commands: the custom report's catalogue, a rendered
// report, the report export and its attestation.
import type { Rec } from "./shape";

export interface ReportComponentsReply {
  components: { id: string; name: string; category: string; [key: string]: unknown }[];
}

export interface ReportTemplatesReply {
  templates: {
    id: string;
    name: string;
    description: string;
    components: string[];
    [key: string]: unknown;
  }[];
}

/** A written report: the full path of the file. */
export interface RenderedReportReply {
  path: string;
  [key: string]: unknown;
}

/** The attestation record of an exported report. */
export type ReportAttestReply = Rec;

/** An analysis whose answer no page reads member by member. */
export type AnalysisReply = Rec;
