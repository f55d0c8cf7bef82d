#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/calc_outcome.h"

using namespace korvex;

namespace {

Finding F(int i) {
  return {static_cast<FindingCode>(i), {static_cast<long long>(i), std::string(20, 'a' + i)}};
}

std::vector<Finding> Walk(const FindingList& l) {
  std::vector<Finding> out;
  for (const Finding& f : l) out.push_back(f);
  return out;
}

}  // namespace

// A list holds its first finding in itself and moves to a vector from the second on: whatever
// the count, it must read, copy, move and compare as the vector of the same findings would.
TEST(FindingList, ReadsCopiesMovesAndComparesLikeAVector) {
  for (int n : {0, 1, 2, 3, 7}) {
    FindingList l;
    std::vector<Finding> v;
    for (int i = 0; i < n; ++i) {
      l.push_back(F(i));
      v.push_back(F(i));
    }
    ASSERT_EQ(l.size(), v.size()) << n;
    EXPECT_EQ(l.empty(), v.empty());
    EXPECT_EQ(Walk(l), v) << n;
    for (int i = 0; i < n; ++i) EXPECT_EQ(l[i], v[i]);

    const FindingList copy = l;
    EXPECT_EQ(copy, l);
    EXPECT_EQ(Walk(copy), v);

    FindingList moved = std::move(l);
    EXPECT_EQ(Walk(moved), v);
    EXPECT_TRUE(l.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
    EXPECT_EQ(l.begin(), l.end());
    l.push_back(F(9));  // and usable again
    EXPECT_EQ(Walk(l), std::vector<Finding>{F(9)});

    FindingList assigned{F(5), F(6), F(7)};
    assigned = std::move(moved);
    EXPECT_EQ(Walk(assigned), v);
    EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)

    FindingList other;
    for (int i = 0; i < n; ++i) other.push_back(F(i == n - 1 ? i + 1 : i));
    if (n > 0) {
      EXPECT_FALSE(other == assigned);
    }
  }
}

TEST(FindingList, ListsAssignedFromBracesAndOutcomes) {
  FindingList l{F(1), F(2)};
  l = {F(3)};
  EXPECT_EQ(Walk(l), std::vector<Finding>{F(3)});
  l = {};
  EXPECT_TRUE(l.empty());

  CalcOutcome o;
  EXPECT_EQ(o.FirstCode(FindingCode::GeomAllInNorm), FindingCode::GeomAllInNorm);
  o.Add(FindingCode::GeomUndercut);
  o.Add(FindingCode::GeomPointed, {2.5});
  EXPECT_EQ(o.FirstCode(FindingCode::GeomAllInNorm), FindingCode::GeomUndercut);
  EXPECT_TRUE(o.Has(FindingCode::GeomPointed));
  EXPECT_FALSE(o.Has(FindingCode::GeomLowContactRatio));
  EXPECT_EQ(o.findings[1].args, std::vector<FindingArg>{2.5});
}
