// Fuzzy score of a search text against a typed query: characters must occur in order; matches at
// word starts, continuing runs and exact case score higher. 0 means no match.

const SCORE_CONTINUE = 1;
const SCORE_SPACE_JUMP = 0.9;
const SCORE_WORD_JUMP = 0.8;
const SCORE_CHAR_JUMP = 0.17;
const SCORE_TRANSPOSITION = 0.1;
const PENALTY_SKIPPED = 0.999;
const PENALTY_CASE = 0.9999;
const PENALTY_INCOMPLETE = 0.99;

const IS_GAP = /[\\/_+.#"@[({&]/;
const COUNT_GAPS = /[\\/_+.#"@[({&]/g;
const IS_SPACE = /[\s-]/;
const COUNT_SPACES = /[\s-]/g;

function inner(
  text: string,
  query: string,
  lowText: string,
  lowQuery: string,
  i: number,
  j: number,
  memo: Map<number, number>,
): number {
  if (j === query.length) return i === text.length ? SCORE_CONTINUE : PENALTY_INCOMPLETE;
  const key = i * (query.length + 1) + j;
  const hit = memo.get(key);
  if (hit !== undefined) return hit;
  const qc = lowQuery.charAt(j);
  let best = 0;
  for (let k = lowText.indexOf(qc, i); k >= 0; k = lowText.indexOf(qc, k + 1)) {
    let s = inner(text, query, lowText, lowQuery, k + 1, j + 1, memo);
    if (s > best) {
      if (k === i) s *= SCORE_CONTINUE;
      else if (IS_GAP.test(text.charAt(k - 1))) {
        s *= SCORE_WORD_JUMP;
        const gaps = text.slice(i, k - 1).match(COUNT_GAPS);
        if (gaps && i > 0) s *= Math.pow(PENALTY_SKIPPED, gaps.length);
      } else if (IS_SPACE.test(text.charAt(k - 1))) {
        s *= SCORE_SPACE_JUMP;
        const spaces = text.slice(i, k - 1).match(COUNT_SPACES);
        if (spaces && i > 0) s *= Math.pow(PENALTY_SKIPPED, spaces.length);
      } else {
        s *= SCORE_CHAR_JUMP;
        if (i > 0) s *= Math.pow(PENALTY_SKIPPED, k - i);
      }
      if (text.charAt(k) !== query.charAt(j)) s *= PENALTY_CASE;
    }
    if (
      j + 1 < query.length &&
      ((s < SCORE_TRANSPOSITION && lowText.charAt(k - 1) === lowQuery.charAt(j + 1)) ||
        (lowQuery.charAt(j + 1) === lowQuery.charAt(j) &&
          lowText.charAt(k - 1) !== lowQuery.charAt(j)))
    ) {
      const t = inner(text, query, lowText, lowQuery, k + 1, j + 2, memo);
      if (t * SCORE_TRANSPOSITION > s) s = t * SCORE_TRANSPOSITION;
    }
    if (s > best) best = s;
  }
  memo.set(key, best);
  return best;
}

const normalise = (s: string) => s.toLowerCase().replace(COUNT_SPACES, " ");

export function commandScore(text: string, query: string): number {
  return inner(text, query, normalise(text), normalise(query), 0, 0, new Map());
}
