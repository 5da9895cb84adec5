// korvel-collect's history reports on PostgreSQL against the same runs in an SQLite file: the
// same bytes on standard output and standard error, and the same exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../store/StoreTempDir.h"
#include "PgTestDatabase.h"
#include "store/Store.h"

namespace korvel::pg {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string output;
    std::string errors;
};

// korvel-collect beside this test, through the shell: every argument single-quoted; `store` as
// $KORVEL_STORE when given.
Finished Collect(const std::vector<std::string>& args, const std::string& folder, const std::string& store = "")
{
    std::string line = "cd '" + folder + "' && " + (store.empty() ? "" : "KORVEL_STORE='" + store + "' ") + "'" +
                       (fs::read_symlink("/proc/self/exe").parent_path() / "korvel-collect").string() + "'";
    for (const std::string& arg : args)
        line += " '" + arg + "'";
    line += " 2>'" + folder + "/err'";
    Finished finished;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr)
        return finished;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        finished.output.append(buffer, n);
    const int status = ::pclose(pipe);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(folder + "/err", std::ios::binary);
    std::stringstream text;
    text << errors.rdbuf();
    finished.errors = text.str();
    return finished;
}

void ExpectSame(const Finished& got, const Finished& want, const std::string& what)
{
    EXPECT_EQ(got.status, want.status) << what;
    EXPECT_EQ(got.output, want.output) << what;
    EXPECT_EQ(got.errors, want.errors) << what;
}

TEST_F(PgStoreTest, ConsoleReportsReadBothStoresAlike)
{
    test::StoreTempDir folder;
    const std::string file = folder.file();
    auto sqlite = OpenStore(file, "9.9");
    auto pg = OpenStore(uri_, "9.9");
    ASSERT_TRUE(sqlite.ok() && pg.ok());
    const std::vector<std::vector<std::string>> reports = {
        {"--runs", "a.tmall.com"},
        {"--changes", "a.tmall.com", "--jsonl", "-"},
        {"--changes", "a.tmall.com"},
        {"--changes", "a.tmall.com", "--csv", "-"},
        {"--runs", "unknown.tmall.com"},
    };
    CollectionRun run = SampleRun("a.tmall.com", RunEnd::Complete, 6);
    for (int day = 0; day < 3; ++day) {
        if (day == 1) {
            std::vector<Product> cut(run.products.begin(), run.products.end());
            cut[1].salePrice = "7.50";
            run.products = RunProducts(std::move(cut));
        }
        if (day == 2) {
            run = SampleRun("a.tmall.com", RunEnd::Incomplete, 4);
            std::vector<Product> renamed(run.products.begin(), run.products.end());
            renamed[0].title = "\xD0\xC2";  // 新
            run.products = RunProducts(std::move(renamed));
        }
        run.started += std::chrono::hours(24);
        ASSERT_TRUE(sqlite.value()->record(run).ok());
        ASSERT_TRUE(pg.value()->record(run).ok());
        for (const auto& report : reports) {
            auto withStore = [&](const std::string& store) {
                std::vector<std::string> args = report;
                args.insert(args.end(), {"--store", store});
                return Collect(args, folder.path);
            };
            const Finished want = withStore(file);
            EXPECT_EQ(want.status, 0) << want.errors;
            ExpectSame(withStore(uri_), want, report[0] + " " + report.back() + " on day " + std::to_string(day));
        }
    }
}

TEST_F(PgStoreTest, AnUnreachableStoreIsExitOneAndNoFile)
{
    test::StoreTempDir folder;
    const std::string nowhere = "postgresql://korvel:s3cret@127.0.0.1:1/korvel";
    struct Case {
        std::vector<std::string> args;
        std::string environment;  // $KORVEL_STORE
    };
    // libpq quotes an address it cannot read, or its bad part; a password may also stand in the
    // query, and a mistyped scheme makes the address a file name.
    const std::string unreadable = "postgresql://korvel:s3cret%zz@127.0.0.1:1/korvel";
    const std::string inQuery = "postgresql://korvel@127.0.0.1:1/korvel?password=s3cret&sslmode=disable";
    const std::string mistyped = "postgresq://korvel:s3cret@127.0.0.1:1/korvel";
    std::ofstream(folder.path + "/shops.txt") << "a.tmall.com\n";
    const Case cases[] = {
        {{"--runs", "a.tmall.com", "--store", nowhere}, ""},
        {{"--changes", "a.tmall.com", "--store", nowhere}, ""},
        {{"--runs", "a.tmall.com"}, nowhere},
        {{"--runs", "a.tmall.com", "--store", unreadable}, ""},
        {{"--runs", "a.tmall.com", "--store", inQuery}, ""},
        {{"--batch", folder.path + "/shops.txt", "--store", unreadable}, ""},
        {{"--batch", folder.path + "/shops.txt", "--store", inQuery}, ""},
        {{"--batch", folder.path + "/shops.txt", "--store", mistyped}, ""},
        {{"--batch", folder.path + "/shops.txt"}, nowhere},
    };
    for (const Case& c : cases) {
        const Finished got = Collect(c.args, folder.path, c.environment);
        EXPECT_EQ(got.status, 1) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(got.errors.find("s3cret"), std::string::npos) << got.errors;
        if (c.args.back() != mistyped) {
            EXPECT_NE(got.errors.find("127.0.0.1:1/korvel"), std::string::npos) << got.errors;
        }
    }
    // Not taken for a file name: no folder of its name where the program ran.
    EXPECT_FALSE(fs::exists(folder.path + "/postgresql:"));
}

}  // namespace
}  // namespace korvel::pg
