# Sourced by the comparison scripts in bench/.
#   load_average WHEN
# One line with the machine's load average (1, 5 and 15 minutes) and its
# processors: the same comparison gives other figures on a loaded machine,
# so every run says what it ran beside.
load_average() {
  echo "load average $1: $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min; $(nproc) processors)"
}

#   ... | ratio_stats NAME
# Lines "a b", one a round: the median of a/b over the rounds where both
# exist, its 95 % interval from order statistics (the widest that still holds
# 95 % by the binomial distribution; none with fewer than 6 rounds) and the
# two-sided sign test of a < b against a > b. NAME names the side a.
ratio_stats() { paired_stats ratio "$1"; }
#   ... | difference_stats NAME
# The same for a - b (a figure of both sides, 0 or more, in its own units).
difference_stats() { paired_stats difference "$1"; }

paired_stats() {
  awk -v mode="$1" -v name="$2" '
    mode == "ratio" && $1 > 0 && $2 > 0 || mode == "difference" && $1 >= 0 && $2 >= 0 {
      r[++n] = mode == "ratio" ? $1 / $2 : $1 - $2; if ($1 < $2) lo++; else if ($1 > $2) hi++
    }
    function cdf(k, m,   i, p, c) {
      p = 0.5 ^ m; c = 0
      for (i = 0; i <= k; i++) { c += p; p = p * (m - i) / (i + 1) }
      return c
    }
    END {
      if (n == 0) { print "no rounds with both figures"; exit }
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (r[j] < r[i]) { t = r[i]; r[i] = r[j]; r[j] = t }
      med = n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
      k = 0; while (cdf(k, n) <= 0.025) k++
      f = mode == "ratio" ? "%.3f" : "%.1f"
      interval = k > 0 ? sprintf(f (mode == "ratio" ? "-" : " to ") f, r[k], r[n - k + 1]) : "none (too few rounds)"
      m = lo + hi; s = lo < hi ? lo : hi; p = m ? 2 * cdf(s, m) : 1; if (p > 1) p = 1
      printf f " (95 %% interval %s; %s lower in %d of %d rounds, sign test p = %.3g)\n", med, interval, name, lo, n, p
    }'
}
