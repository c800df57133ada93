# Before and after the retune of the authored levels (docs/balance.md): the simulator's per-level
# figures of both, side by side. Run in this folder: gnuplot before-after.gp
set datafile missing "?"
set terminal pngcairo size 960,720 font "DejaVu Sans,10"
set grid ytics lc rgb "#dddddd"
set xlabel "level"
set xtics 5
set mxtics 5
set xrange [0.5:40.5]

set output "winrate-before-after.png"
set multiplot layout 2,1
set yrange [0:1.05]
set ylabel "win rate"
set key bottom left
set title "Win rate per try, bot longest, ads declined (10 seeds)"
plot "data/levels-before-longest.dat" using 1:2 with linespoints lw 2 pt 7 ps 0.7 lc rgb "#999999" title "before", \
     "data/levels-after-longest.dat" using 1:2 with linespoints lw 2 pt 7 ps 0.7 lc rgb "#1f77b4" title "after", \
     1.0/3 with lines dt 2 lc rgb "#d62728" title "one win in three tries"
set title "Win rate per try, bot random, ads declined (10 seeds)"
plot "data/levels-before-random.dat" using 1:2 with linespoints lw 2 pt 7 ps 0.7 lc rgb "#999999" title "before", \
     "data/levels-after-random.dat" using 1:2 with linespoints lw 2 pt 7 ps 0.7 lc rgb "#1f77b4" title "after", \
     1.0/3 with lines dt 2 lc rgb "#d62728" title "one win in three tries"
unset multiplot

set output "deaths-before-after.png"
set terminal pngcairo size 960,440 font "DejaVu Sans,10"
set yrange [0:*]
set ylabel "knock-outs (all seeds)"
set key top left
set title "Where the bot dies, bot longest, ads declined: knock-outs per level"
set style fill solid 0.6 border -1
set boxwidth 0.4
plot "data/deaths-before-longest.dat" using ($1-0.2):($2+$3+$4+$5+$6) with boxes lc rgb "#999999" title "before", \
     "data/deaths-after-longest.dat" using ($1+0.2):($2+$3+$4+$5+$6) with boxes lc rgb "#1f77b4" title "after"

set output "time-before-after.png"
set ylabel "minutes"
set key top left
set title "Play time to the end of each level (mean over 10 seeds), ads declined"
plot "data/levels-before-longest.dat" using 1:6 with lines lw 2 lc rgb "#999999" title "before, longest", \
     "data/levels-after-longest.dat" using 1:6 with lines lw 2 lc rgb "#1f77b4" title "after, longest", \
     "data/levels-before-random.dat" using 1:6 with lines lw 2 dt 2 lc rgb "#999999" title "before, random", \
     "data/levels-after-random.dat" using 1:6 with lines lw 2 dt 2 lc rgb "#1f77b4" title "after, random"
