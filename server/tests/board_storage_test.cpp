// The storage on each backend: the same statements keep the same records.
#include "board/board_storage.h"

#include <thread>

#include "board_test_support.h"

namespace board_test {
namespace {

using board::Account;
using board::BoardStorage;

class BoardStorageTest : public BackendTest {};

TEST_P(BoardStorageTest, KeepsRecordsAcrossReopeningAndRefusesATakenId) {
  {
    // The inner block destroys this storage before the database is opened again, so the checks
    // below read what was really kept.
    auto storage = BoardStorage::Open(db, 2);
    EXPECT_TRUE(storage->CreateAccount(Account{"abcdefghij", "hash", "N'ame", "RU"}, 100));
    // The refused account differs in hash, name and country, so the checks after reopening also
    // show that it overwrote nothing.
    EXPECT_FALSE(storage->CreateAccount(Account{"abcdefghij", "other", "X", ""}, 101));
    storage->StoreTicket(board::TicketRecord{"key1", "abcdefghij", 500});
    EXPECT_EQ(storage->PostRating("abcdefghij", 12, 200), 12);
  }
  auto storage = BoardStorage::Open(db, 2);
  auto account = storage->FindAccount("abcdefghij");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->secretHash, "hash");
  EXPECT_EQ(account->name, "N'ame");
  EXPECT_EQ(account->country, "RU");
  EXPECT_FALSE(storage->FindAccount("ABCDEFGHIJ"));  // ids are case-sensitive
  EXPECT_EQ(storage->Rating("abcdefghij"), 12);
  ASSERT_TRUE(storage->FindTicket("key1"));
  EXPECT_EQ(storage->FindTicket("key1")->expires, 500);
  // The ticket expires at 500: a cut-off of 499 keeps it and 500 deletes it, so the bound is
  // inclusive.
  storage->DeleteTicketsExpiredBy(499);
  EXPECT_TRUE(storage->FindTicket("key1"));
  storage->DeleteTicketsExpiredBy(500);
  EXPECT_FALSE(storage->FindTicket("key1"));
  EXPECT_FALSE(storage->Rename("nobody0000", "x"));
  EXPECT_TRUE(storage->Rename("abcdefghij", "Renamed"));
  EXPECT_EQ(storage->Leaderboard(0, 10).at(0).name, "Renamed");
}

TEST_P(BoardStorageTest, ConcurrentPostsKeepTheHighest) {
  auto storage = BoardStorage::Open(db, 4);
  ASSERT_TRUE(storage->CreateAccount(Account{"racer00000", "h", "R", ""}, 1));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // The remainder makes each thread's ratings rise and fall (thread 0 posts 91, then 98 % 97 =
      // 1), so low posts land after high ones, within a thread and between threads.
      for (int i = 0; i < 50; ++i) storage->PostRating("racer00000", (i * 7 + t * 13) % 97, i);
    });
  }
  for (auto& t : threads) t.join();
  // Works out the expected best from the same formula; it is 96, reached by t = 2, i = 10: 70 +
  // 26.
  int64_t highest = 0;
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 50; ++i) highest = std::max<int64_t>(highest, (i * 7 + t * 13) % 97);
  EXPECT_EQ(storage->Rating("racer00000"), highest);
  // A lower post answers the best, a higher one becomes it.
  EXPECT_EQ(storage->PostRating("racer00000", 1, 99), highest);
  EXPECT_EQ(storage->PostRating("racer00000", highest + 1, 99), highest + 1);
}

TEST_P(BoardStorageTest, ValuesNeverBecomeStatements) {
  auto storage = BoardStorage::Open(db, 1);
  // Quotes, a whole statement, placeholder marks and a backslash: each must be stored as plain
  // text. The id doubles as the name, so the two columns can be compared when read back.
  const char* ids[] = {"x' OR '1'='1", "a'); DELETE FROM accounts; --", "$1 $2 ?1", "back\\slash"};
  for (const char* id : ids) {
    EXPECT_TRUE(storage->CreateAccount(Account{id, "h", id, ""}, 1)) << id;
    EXPECT_EQ(storage->PostRating(id, 5, 1), 5) << id;
  }
  EXPECT_FALSE(storage->FindAccount("anything"));
  auto entries = storage->Leaderboard(0, 10);
  // Four rows show that the embedded DELETE did not run. The four ratings tie at 5, so the loop
  // below relies on no order.
  ASSERT_EQ(entries.size(), 4u);
  for (const auto& e : entries) EXPECT_EQ(e.id, e.name);
}

BOARD_BACKENDS(BoardStorageTest);

}  // namespace
}  // namespace board_test
