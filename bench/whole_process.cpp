// Whole-process timings of the common requests on a generated Tucson file of 5000 series of
// 300 years (Sylvor's capacities): each task runs in a fresh process (this program started
// again with the task's name), so the start-up of the store counts as the programs pay it.
//
//   whole_process [runs]          makes the files in a temporary directory and times each task
//                                 `runs` times (default 5): best and median wall time, best
//                                 processor time (user and system, all threads), peak RSS
//   whole_process <task> <dir>    runs one task on the files in dir (the child's side; task
//                                 "make" writes the files)
//
// Tasks: read (the Tucson reader), spline32 (the whole driver with a 32-year spline: standard,
// residual and ARS chronologies, the AR model and the RBAR stabilisation), negexp (the same with
// the negative exponential), rcs (one regional curve by cambial age) and vimo (Vimo's loading of
// a 500-series file, its transforms and mean chronology, and the segment correlations report
// "Corr.prn").
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "crossdater/readers.h"
#include "crossdater/reports.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"
#include "engine/detrend.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/population.h"

namespace {

constexpr int kSeries = 5000, kYears = 300, kVimoSeries = 500;
const char* const kBig = "big.rwl";
const char* const kVimo = "vimo.rwl";

// The population (fixed seed) written as the big file and, its first 500 series, the Vimo file.
void make_files(const std::filesystem::path& dir) {
    using namespace detdata;
    testsupport::make_population(kSeries, kYears, 700, 20261213, 30, 0.1);
    for (int i = 1; i <= nc; ++i)
        tre(i) = i;
    stand::write_raw((dir / kBig).string(), x);
    nc = kVimoSeries;
    stand::write_raw((dir / kVimo).string(), x);
    reset_store();
}

// The options of the program's first start, with the method of the task, signal-free off, the
// three chronology types and the RBAR stabilisation.
void set_options(int method) {
    using namespace detdata;
    idt = method;
    itn = rdt = ind = krb = 1;
    isb = 2;
    sfo = 1;
    poo = src = trc = gtr = 1;
    tst = 4;
    bfc = idb = 1;
    jrb = 3;
    srcno = 1;
    sfono = 10;
    rdtno = 60;
    gtrno = 50;
    cdsp = 40;
}

// The child's side: one task on the files in dir; exit status 0 when it did its work.
int run_task(const std::string& task, const std::filesystem::path& dir) {
    core::set_program(core::Program::sylvor);
    core::set_message_display([](const std::string&) {});
    std::filesystem::current_path(dir);
    if (task == "make") {
        make_files(dir);
        return 0;
    }
    if (task == "vimo") {
        vimodata::cnam(1) = core::pad(kVimo, vimodata::kLabel);
        vimodata::cf = vimodata::nfil = 1;
        vimoutil::find_rftyp();
        if (!vimoutil::read_raw() || !vimoutil::data_man2() || vimodata::nc != kVimoSeries)
            return 2;
        vimoutil::cor_report();
        return 0;
    }
    detdata::nc = 0;
    if (!stand::read_rft(kBig) || detdata::nc != kSeries)
        return 2;
    if (task == "read")
        return 0;
    int method = 0;
    if (task == "spline32")
        method = 32;
    else if (task == "negexp")
        method = 1;
    else if (task == "rcs")
        method = -2;
    else
        return 3;
    detdata::cf = 1;
    set_options(method);
    stand::detrend();
    return detdata::xyr > 0 ? 0 : 2;
}

struct Run {
    double seconds = 0.0, cpu = 0.0; // wall time; user and system time of the process
    long rss_kib = 0;
    bool ok = false;
};

Run time_task(const std::string& self, const std::string& task, const std::string& dir) {
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        execl(self.c_str(), self.c_str(), task.c_str(), dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid)
        return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.rss_kib = ru.ru_maxrss;
    r.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        return run_task(argv[1], argv[2]);
    const int runs = argc == 2 ? std::max(1, std::atoi(argv[1])) : 5;
    char tmpl[] = "/tmp/whole_process_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        std::perror("whole_process: temporary directory");
        return 1;
    }
    const std::filesystem::path dir = tmpl;
    // The files are made by a child too, so that this process stays small: a child's peak RSS
    // counts the pages it had when forked.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (!time_task(self, "make", dir.string()).ok) {
        std::fprintf(stderr, "whole_process: the files were not made\n");
        return 1;
    }
    std::printf("%d series x %d years, %.1f MB Tucson file; %d runs each\n", kSeries, kYears,
                static_cast<double>(std::filesystem::file_size(dir / kBig)) / 1e6, runs);
    std::printf("%-10s %10s %10s %10s %12s\n", "task", "best s", "median s", "best cpu s", "peak RSS MiB");
    int failed = 0;
    for (const char* task : {"read", "spline32", "negexp", "rcs", "vimo"}) {
        std::vector<double> t, cpu;
        long rss = 0;
        bool ok = true;
        for (int k = 0; k < runs; ++k) {
            const Run r = time_task(self, task, dir.string());
            ok = ok && r.ok;
            t.push_back(r.seconds);
            cpu.push_back(r.cpu);
            rss = std::max(rss, r.rss_kib);
        }
        std::sort(t.begin(), t.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("%-10s %10.3f %10.3f %10.3f %12.1f%s\n", task, t.front(), t[t.size() / 2], cpu.front(),
                    static_cast<double>(rss) / 1024.0, ok ? "" : "  FAILED");
        failed += ok ? 0 : 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return failed == 0 ? 0 : 1;
}
