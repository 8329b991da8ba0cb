/*
 * Pins down the behaviour of the stored data types: defaults on reading, conversion on writing,
 * the changed mark, copying, and one-based item access. Movie, AudMovies and Vyro2 can each be
 * reached through typed accessors or by name with Get and Let, and both routes must see the same
 * value. Several tests walk PropertyNames(), so a newly added property is checked without being
 * listed, and must be added to the `marking` list if its setter sets IsDirty. Failing writes are
 * checked for two things: the error raised and the old value left in place.
 */
#include <gtest/gtest.h>

#include <QFont>

#include "store/collection.h"

using namespace vyro;

TEST(Movie, FreshEntryReadDefaultsAndWhichOnesAreKept) {
  Movie m;
  EXPECT_EQ(m.AltName(), " ");
  EXPECT_EQ(m.ZoomLevel().toString(), "100%");
  EXPECT_EQ(m.Balance().toInteger(), 1000);
  EXPECT_EQ(m.Balance().type(), Variant::Type::Integer);
  EXPECT_EQ(m.Playspeed(), 10);
  // AltName, Balance and Playspeed now hold their defaults; ZoomLevel is still empty.
  EXPECT_EQ(m.Get("AltName").toString(), " ");
  // A fresh entry is used, so the default must come from access by name itself and not from an
  // earlier typed read.
  EXPECT_TRUE(Movie().Get("ZoomLevel") == Variant("100%"));
  m.ZoomLevel(Variant(""));
  EXPECT_EQ(m.ZoomLevel().toString(), "100%");
  // Zero counts as not set for the speed and reads as 10, just as an empty zoom text reads as
  // 100%.
  m.Playspeed(0);
  EXPECT_EQ(m.Playspeed(), 10);
  EXPECT_EQ(m.volume(), 0);
  EXPECT_FALSE(m.LoopForever());
  EXPECT_TRUE(m.DurationTime().isEmpty());
}

TEST(Movie, ExactlyTheSixteenSettingsMarkTheEntryChanged) {
  const std::vector<std::string> marking = {
      "TextFontsize", "TextColor", "TextFont", "ZoomLevel", "LoopForever", "LoopEnd",
      "LoopStart", "Balance", "Notes", "TexttoDisplay", "Displaytext", "LoopOnce",
      "volume", "Playsize", "Playspeed", "PlayFullScreen"};
  // The 51 names divide into the 16 above, IsDirty itself, and 34 whose setters must leave the
  // mark alone.
  ASSERT_EQ(Movie::PropertyNames().size(), 51u);
  for (const std::string& name : Movie::PropertyNames()) {
    // Writing IsDirty sets the mark directly, so it says nothing about marking by a setter.
    if (name == "IsDirty") continue;
    Movie m;
    Variant current = m.Get(name);
    // Cleared after the read, so that only the write below can account for the mark.
    m.IsDirty(false);
    m.Let(name, current);  // the same value again
    bool expected = std::find(marking.begin(), marking.end(), name) != marking.end();
    EXPECT_EQ(m.IsDirty(), expected) << name;
  }
  Movie m;
  // The mark means "was written", not "differs": storing an equal text still sets it.
  m.Notes(Variant("same"));
  m.IsDirty(false);
  m.Notes(Variant("same"));
  EXPECT_TRUE(m.IsDirty());
}

TEST(Movie, AccessByNameReachesTheTypedValueInAnyCase) {
  Movie m;
  m.Let("MovieName", Variant("clip.mpg"));
  EXPECT_EQ(m.MovieName(), "clip.mpg");
  m.Let("VOLUME", Variant::Long(250));
  EXPECT_EQ(m.volume(), 250);
  // The Long 250 was converted on the way in, so it comes back as the property's own Integer type.
  EXPECT_EQ(m.Get("Volume").type(), Variant::Type::Integer);
  m.Let("LoopForever", Variant("True"));
  EXPECT_TRUE(m.LoopForever());
  // True reads as -1 when taken as a number, not as 1.
  EXPECT_EQ(m.Get("LoopForever").toInteger(), -1);
  m.Let("Playspeed", Variant("15"));
  EXPECT_EQ(m.Playspeed(), 15);
  m.Let("DurationTime", Variant("N/A"));
  EXPECT_EQ(m.DurationTime().toString(), "N/A");
  m.PanLeft(-120);
  EXPECT_EQ(m.Get("panleft").toLong(), -120);
}

TEST(Movie, FailedWritesKeepTheOldValue) {
  struct Case {
    const char* name;
    Variant value;
    int32_t error;
  };
  // Each value fails in conversion: texts that are no number or truth value give a type mismatch,
  // while 40000 is a number but exceeds the 16-bit limit of 32767.
  const Case cases[] = {
      {"Playspeed", Variant("N/A"), err::TypeMismatch},
      {"volume", Variant::Long(40000), err::Overflow},
      {"LoopForever", Variant("maybe"), err::TypeMismatch},
      {"Orderinplaylist", Variant(""), err::TypeMismatch},
  };
  for (const Case& c : cases) {
    Movie m;
    m.Let(c.name, Variant::Integer(7));
    m.IsDirty(false);
    // Compared with what Get returns after the first write, not with 7, since a property such as
    // LoopForever converts what it is given.
    Variant before = m.Get(c.name);
    try {
      m.Let(c.name, c.value);
      ADD_FAILURE() << c.name << " took a value it cannot hold";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
    EXPECT_TRUE(m.Get(c.name) == before) << c.name;
    EXPECT_FALSE(m.IsDirty()) << c.name << ": a failed write marks nothing";
  }
}

TEST(Movie, CopiesAndMovesCarryEveryValueAndStayApart) {
  // Each property gets a value of its own; the values that few entries set are held apart from
  // the entry, so a copy must carry copies of them, not share them.
  auto valueOf = [](const std::string& name, int round) {
    // Round 1 gives False and round 2 gives True, so the two rounds differ for truth values as
    // well.
    if (name == "IsDirty") return Variant::Bool(round % 2 == 0);
    const Movie fresh;
    // The type a fresh entry reports decides what can be written: a text would fail in a numeric
    // property. Empty values fall to the default case and take a text.
    switch (fresh.Get(name).type()) {
      case Variant::Type::Boolean: return Variant::Bool(round % 2 == 0);
      case Variant::Type::Integer:
      // "volume" has six letters, so it gets 106 in round 1 and 206 in round 2. Names of equal
      // length share a number, but the rounds never do.
      case Variant::Type::Long: return Variant::Integer(int16_t(round * 100 + int(name.size())));
      default: return Variant(name + "-" + std::to_string(round));
    }
  };
  auto fill = [&](Movie& m, int round) {
    for (const std::string& name : Movie::PropertyNames())
      if (name != "IsDirty") m.Let(name, valueOf(name, round));
    m.Let("IsDirty", valueOf("IsDirty", round));  // after the settings that mark it
  };
  auto expectRound = [&](const Movie& m, int round, const char* which) {
    for (const std::string& name : Movie::PropertyNames())
      EXPECT_EQ(m.Get(name).toString(), valueOf(name, round).toString()) << which << ": " << name;
  };
  auto original = std::make_unique<Movie>();
  fill(*original, 1);
  Movie copied(*original);
  Movie assigned;
  // Gives the target a value of its own, so the assignment has to replace something and not just
  // fill an empty entry.
  assigned.ThumbFileName("to be replaced");
  assigned = *original;
  Movie unset;
  Movie assignedUnset;
  assignedUnset.TextFont(Variant("held"));
  assignedUnset = unset;  // an entry without such values replaces one with them
  // The move empties a separate copy, because `original` is still needed for the second round.
  Movie source(*original);
  Movie moved(std::move(source));
  fill(*original, 2);  // the copies keep their own values
  expectRound(copied, 1, "copied");
  expectRound(assigned, 1, "assigned");
  expectRound(moved, 1, "moved");
  expectRound(*original, 2, "original");
  for (const std::string& name : Movie::PropertyNames())
    EXPECT_TRUE(assignedUnset.Get(name) == Movie().Get(name)) << name;
  // With the original destroyed, a copy that still pointed into it would no longer read its values
  // correctly.
  original.reset();
  expectRound(copied, 1, "copied, original gone");

  // A value set and cleared again reads as never set.
  Movie m;
  m.Copyrightdata(Variant("(c)"));
  m.Copyrightdata(Variant());
  EXPECT_TRUE(m.Copyrightdata().isEmpty());
  m.ThumbFileName("thumb.bmp");
  EXPECT_EQ(Movie(m).ThumbFileName(), "thumb.bmp");
  EXPECT_TRUE(Movie(m).SelectedTime().isEmpty());
}

TEST(Movie, UnknownNameIsNoMember) {
  Movie m;
  // The last name has a trailing blank: case is ignored in names, but blanks are not trimmed.
  for (const char* bad : {"Speed", "", "AltName "}) {
    try {
      m.Get(bad);
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 438);
    }
    EXPECT_THROW(m.Let(bad, Variant("x")), Error);
  }
}

TEST(AudMovies, PlainValuesWithoutDefaults) {
  AudMovies c;
  ASSERT_EQ(AudMovies::PropertyNames().size(), 13u);
  // Unlike Movie, which reads 10 here, this type reports an unset speed as empty.
  EXPECT_TRUE(c.Playspeed().isEmpty());
  EXPECT_EQ(c.PlayCount(), 0);
  c.Let("Height", Variant::Long(333));
  EXPECT_EQ(c.Height(), 333);
  c.Let("playspeed", Variant::Integer(8));
  EXPECT_EQ(c.Get("Playspeed").toInteger(), 8);
  EXPECT_THROW(c.Let("PlayCount", Variant("lots")), Error);
  EXPECT_EQ(c.PlayCount(), 0);
  EXPECT_THROW(c.Get("IsDirty"), Error);
}

TEST(Vyro2, FiveSettersMarkChangedAndNoGetterDoes) {
  const std::vector<std::string> marking = {"LoadFrom", "JoinSaveAs", "DisplayColor",
                                            "MuteAtStart", "MoviesInGroup"};
  for (const std::string& name : Vyro2::PropertyNames()) {
    if (name == "IsDirty") continue;
    Vyro2 s;
    Variant v = s.Get(name);
    // Checked before the write, so a mark set by reading cannot be mistaken for one set by the
    // setter.
    EXPECT_FALSE(s.IsDirty()) << name << ": a getter marked the object";
    s.Let(name, v);
    bool expected = std::find(marking.begin(), marking.end(), name) != marking.end();
    EXPECT_EQ(s.IsDirty(), expected) << name;
  }
}

TEST(Vyro2, ProgramVersionGetterAddsBetaToATextEndingInZero) {
  Vyro2 s;
  EXPECT_EQ(s.ProgramVersion(), "");
  s.ProgramVersion("Ver 2.0 - Rev - 10");
  EXPECT_EQ(s.ProgramVersion(), "Ver 2.0 - Rev - 10 - beta");
  // A second read must not add the suffix again. The version set further down ends in 1 and comes
  // back unchanged.
  EXPECT_EQ(s.ProgramVersion(), "Ver 2.0 - Rev - 10 - beta");
  EXPECT_EQ(s.Get("ProgramVersion").toString(), "Ver 2.0 - Rev - 10 - beta");
  s.ProgramVersion("Ver 2.0 - Rev - 1");
  EXPECT_EQ(s.ProgramVersion(), "Ver 2.0 - Rev - 1");
}

TEST(Vyro2, TrappedPropertiesRaiseThePropertyError) {
  struct Case {
    const char* name;
    Variant value;
    const char* source;
  };
  // The source texts are compared exactly and do not always repeat the property name: ToolTipsOn
  // reports "ToolTips" and DelayTimer reports "Delaytimer".
  const Case cases[] = {
      {"MoviesInGroup", Variant("many"), "Vyro2:MoviesInGroup Property Let"},
      {"MuteAtStart", Variant("perhaps"), "Vyro2:MuteAtStart Property Let"},
      {"ToolTipsOn", Variant("x"), "Vyro2:ToolTips Property Let"},
      {"DelayTimer", Variant::Long(70000), "Vyro2:Delaytimer Property Let"},
      {"LoopCol", Variant("x"), "Vyro2:LoopCol Property Let"},
  };
  for (const Case& c : cases) {
    Vyro2 s;
    Variant before = s.Get(c.name);
    try {
      s.Let(c.name, c.value);
      ADD_FAILURE() << c.name;
    } catch (const Error& e) {
      // Whatever the conversion failed with, a mismatch or a number too large such as 70000, the
      // caller sees this one error number.
      EXPECT_EQ(e.number(), -2147211505) << c.name;
      EXPECT_EQ(e.number(), modErrorHandling::PropertyErrorNumber);
      EXPECT_EQ(e.source(), c.source);
      EXPECT_EQ(e.description(), "An unknown error has occurred!");
    }
    EXPECT_TRUE(s.Get(c.name) == before) << c.name;
    EXPECT_FALSE(s.IsDirty()) << c.name << ": a failing setter stores and marks nothing";
  }
  // Untrapped properties pass the conversion's own error on.
  Vyro2 s;
  try {
    s.Let("NoofUses", Variant("x"));
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::TypeMismatch);
  }
  try {
    s.Let("ShowAnimtext", Variant("x"));  // its setter has no trap
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::TypeMismatch);
  }
}

TEST(Vyro2, TextFontFollowsALinkedFontUntilSetAgain) {
  Vyro2 s;
  auto font = std::make_shared<QFont>("Courier");
  s.LinkTextFont(font);
  EXPECT_EQ(s.TextFont().toString(), "Courier");
  // The link shares the font object, so a change made to it later shows through without linking
  // again.
  font->setFamily("Serif");
  EXPECT_EQ(s.Get("TextFont").toString(), "Serif");
  s.TextFont(Variant("Ariel"));
  EXPECT_EQ(s.TextFont().toString(), "Ariel");
  // Setting a plain text drops the link; otherwise the font's family would go on hiding the new
  // value.
  EXPECT_FALSE(s.TextFontLink());
}

TEST(Collection, OneBasedWithStableItems) {
  Collection<Movie> c;
  EXPECT_EQ(c.Count(), 0);
  Movie& first = c.Add(Movie());
  first.MovieName("a");
  c.Add(Movie()).MovieName("b");
  // Inserting at 1 puts the entry in front and moves "a" from 1 to 2.
  c.Insert(1, Movie()).MovieName("z");
  EXPECT_EQ(c(1).MovieName(), "z");
  EXPECT_EQ(c(2).MovieName(), "a");
  // Only the index moved: the entry keeps its address, so references returned by Add stay valid
  // across an insert.
  EXPECT_EQ(&c(2), &first);
  c.Remove(1);
  EXPECT_EQ(c.Count(), 2);
  std::string names;
  for (Movie& m : c) names += m.MovieName();
  EXPECT_EQ(names, "ab");
  // Two entries are left, so 1 and 2 are valid; 0, 3 and -1 lie just outside and must raise an
  // error.
  for (int bad : {0, 3, -1}) {
    try {
      c.Item(bad);
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    }
  }
}
