/*
 * Takes the first pet through tickling, the toy piano, a trick, a long press, a break call,
 * typing, a game, feeding and sleep, in that fixed order. A section calls one controller
 * operation, checks at once what that call itself must change, then suspends in the harness's
 * polling wait for what takes time. Sections end by waiting for the pet to settle, so the next
 * starts from rest. The results at both ends cross function borders: the first check reports an
 * outcome handed in by the caller, and the last outcome is returned without being reported.
 */
#include "app/selftest/self_test_harness.hpp"
#include "app/selftest/self_test_script.hpp"

namespace pelto::selftest {

namespace {

// Seconds the button stays down. It must outlast the stage's long-press delay, or the pet would
// still be awake at the check after the sleep.
constexpr double kLongPressHold = 0.8;

// What the first pet shows right now, read afresh at every call.
struct Looks {
    // Only a reference, so the lambdas below can capture a Looks by value and still see the live
    // pet at each poll.
    const Harness& h;

    // Use the returned reference within one expression. The pose changes while the script is
    // suspended, so it should not be held across a co_await.
    const BehaviorEngine::Pose& pose() const { return h.firstPet().engine.pose(); }
    bool is(PetState state) const { return pose().state == state; }
    bool holds(Prop::Kind kind) const { return pose().prop && pose().prop->kind == kind; }
    bool isIdleWithoutProp() const { return h.isIdleWithoutProp(); }
    // This asks the controller's status, while Harness::isSleeping asks for the sleep pose. The
    // sleep checks at the end use both, because the status flips at once and the pose may follow
    // later.
    bool isAsleep() const { return h.controller().currentStatus().isAsleep; }
    bool watches() const { return is(PetState::sit) || is(PetState::perch); }
};

// The count goes in with the release: 1 for a plain click, 2 for a double click.
void click(stage::PetController& controller, Point point, int count) {
    controller.mouseDown(point);
    controller.mouseUp(count);
}

}  // namespace

// The harness is held by reference across all suspensions, so it must outlive the task. The flag
// is the petting result of the pointer checks, reported here as the first line.
ScriptTask<bool> checkPlay(Harness& h, bool restedAfterPetting) {
    stage::PetController& controller = h.controller();
    const Looks pet{h};
    h.check(restedAfterPetting, "elusan berhenti: kembali ke idle");

    // The pixel is searched anew before each press or scroll, since the clip on screen and the
    // pet's place have changed since the last one.
    if (const auto point = h.findTestPixel(true)) {
        controller.scrolled(*point);
        h.check(pet.is(PetState::bellyUp) && pet.pose().hearts, "kelitik: pet berguling terlentang dan hati muncul");
        const bool calm = co_await h.waitUntil(6, [&h] { return h.isIdleWithoutHearts(); });
        h.check(calm, "selesai dikelitik: kembali ke idle");
    }

    if (h.firstPet().playsWithToys()) {
        controller.play(Plaything::piano);
        h.check(pet.holds(Prop::Kind::piano), "piano mainan muncul di depan pet");
        // Music is awaited before the clearing up. The wait for an empty idle pose would otherwise
        // cover the whole performance and miss whether any notes showed.
        const bool music = co_await h.waitUntil(12, [pet] { return pet.pose().music; });
        h.check(music, "pet menekan-nekan tutsnya: not musik tampil");
        const bool cleared = co_await h.waitUntil(15, [pet] { return pet.isIdleWithoutProp(); });
        h.check(cleared, "selesai bermain: pianonya dibereskan");
    }

    if (const auto point = h.findTestPixel(true)) {
        click(controller, *point, 2);
        h.check(pet.is(PetState::trick), "klik ganda memicu trik");
        const bool done = co_await h.waitUntil(4, [&h] { return h.isIdle(); });
        h.check(done, "selesai trik kembali ke idle");
    }

    if (const auto point = h.findTestPixel(true)) {
        // The stage's own long-press timer ends the press within this sleep.
        controller.mouseDown(*point);
        co_await h.sleep(kLongPressHold);
        h.check(pet.isAsleep(), "tekan lama menidurkan pet");
        controller.mouseUp(1);
        h.check(pet.isAsleep(), "melepas tombol setelah tekan lama tidak dihitung klik");
        // The command is a toggle, so it wakes the pet only because the long press has put it to
        // sleep.
        controller.run(stage::PetCommand::toggleSleep);
        const bool awake = co_await h.waitUntil(4, [&h] { return h.isIdle(); });
        h.check(awake, "bangun lagi");
    }

    controller.run(stage::PetCommand::callForBreak);
    h.check(pet.pose().asksForBreak && pet.is(PetState::run), "ajakan istirahat: pet lari ke cursor dengan ikon cangkir");
    const bool arrived = co_await h.waitUntil(30, [pet] { return pet.is(PetState::trick); });
    h.check(arrived, "sampai di cursor: pet melakukan triknya");
    if (const auto point = h.findTestPixel(true)) {
        click(controller, *point, 1);
        h.check(!pet.pose().asksForBreak, "diklik: ikon cangkir hilang");
    }
    // The result is dropped on purpose: this wait only lets the trick or the click's reaction end
    // before typing starts.
    co_await h.waitUntil(4, [&h] { return h.isIdle(); });

    // Every poll tells the pets again that the user is typing.
    const bool watching = co_await h.waitUntil(60, [&controller, pet] {
        // The call sits inside the condition, so typing goes on for as long as the wait polls,
        // about every 0.05 s for up to 60 s. waitUntil evaluates the condition once more before
        // returning, so at least two calls are made.
        controller.reactToTyping();
        return pet.watches();
    });
    h.check(watching, "user mengetik lama: pet duduk menonton");
    // This condition no longer calls reactToTyping, so the typing has stopped and the pet should
    // leave its sit or perch by itself.
    const bool standing = co_await h.waitUntil(20, [pet] { return !pet.watches(); });
    h.check(standing, "ketikan berhenti: pet berdiri lagi");
    // Brings the pet down if it ended up on a window edge, so the game starts from the floor.
    co_await h.settlePet();

    controller.run(stage::PetCommand::playFetchOrLaser);
    // The same command gives a dog a ball and any other species a laser dot, so the expected props
    // and stages differ.
    if (h.firstPet().character().pack.manifest().species == Species::dog) {
        h.check(pet.holds(Prop::Kind::ball) && pet.is(PetState::run), "lempar bola: bola muncul dan anjing mengejar");
        const bool carrying = co_await h.waitUntil(10, [&h] { return h.isCarrying(); });
        h.check(carrying, "anjing membawa bola");
        const bool barking = co_await h.waitUntil(10, [&h] { return h.isReactingWithBall(); });
        h.check(barking, "bola diletakkan lalu anjing menggonggong");
    } else {
        const bool laser = co_await h.waitUntil(1, [&h] { return h.showsLaser(); });
        h.check(laser, "main laser: titik merah muncul");
    }
    // Both games end alike, with an idle pet and no ball or dot left.
    const bool played = co_await h.waitUntil(14, [pet] { return pet.isIdleWithoutProp(); });
    h.check(played, "selesai main: benda hilang");

    controller.run(stage::PetCommand::feed);
    h.check(pet.holds(Prop::Kind::bowl) && pet.is(PetState::walk), "beri makan: mangkuk muncul dan pet berjalan ke sana");
    const bool eating = co_await h.waitUntil(6, [&h] { return h.isEating(); });
    h.check(eating, "pet makan di depan mangkuk");
    const bool fed = co_await h.waitUntil(6, [pet] { return pet.isIdleWithoutProp(); });
    h.check(fed, "selesai makan: mangkuk hilang");

    controller.run(stage::PetCommand::toggleSleep);
    h.check(pet.isAsleep(), "tidurkan: pet berbaring");
    const bool asleep = co_await h.waitUntil(4, [&h] { return h.isSleeping(); });
    h.check(asleep, "pet tidur");
    controller.run(stage::PetCommand::feed);
    h.check(!pet.isAsleep(), "beri makan membangunkan pet yang tidur");
    // Feeding has just woken the pet, so this toggle sends it back to sleep; the next one then
    // wakes it into the stretch.
    controller.run(stage::PetCommand::toggleSleep);
    const bool again = co_await h.waitUntil(4, [&h] { return h.isSleeping(); });
    h.check(again, "pet tidur lagi");
    controller.run(stage::PetCommand::toggleSleep);
    h.check(!pet.isAsleep() && pet.is(PetState::stretch), "bangunkan: pet stretch");
    const bool stretched = co_await h.waitUntil(4, [&h] { return h.isIdle(); });
    // Handed back unreported, so that the caller can pass it to the desktop checks that follow.
    co_return stretched;
}

}  // namespace pelto::selftest
