/*
 * Gives each setting's name one definition, shared by the code that saves a value and the code
 * that restores it. Changing a literal cuts users off from what they stored under the old name,
 * and the value then reads as absent.
 */
#pragma once

#include <string_view>

// The keys of the user's settings, as stored in settings.json. Diagnostic keys
// begin with "debug" and are given as launch arguments.
namespace pelto::shell::keys {

inline constexpr std::string_view sizeStep = "sizeStep";
inline constexpr std::string_view speed = "speed";
inline constexpr std::string_view activity = "activity";
// This and the next three are on/off settings that count as on when absent.
inline constexpr std::string_view telemetryEnabled = "telemetryEnabled";
inline constexpr std::string_view soundEnabled = "soundEnabled";
inline constexpr std::string_view breakReminderEnabled = "breakReminderEnabled";
inline constexpr std::string_view catsInteract = "catsInteract";
inline constexpr std::string_view petName = "petName";
inline constexpr std::string_view companionName = "companionName";
inline constexpr std::string_view dailyTally = "dailyTally";
// Read together with variantID: a main character is restored only when both are there.
inline constexpr std::string_view packID = "packID";
inline constexpr std::string_view variantID = "variantID";
// Useful only with furSecondary, since one colour without the other is ignored on reading.
inline constexpr std::string_view furPrimary = "furPrimary";
inline constexpr std::string_view furSecondary = "furSecondary";
inline constexpr std::string_view companionPackID = "companionPackID";
inline constexpr std::string_view companionVariantID = "companionVariantID";
inline constexpr std::string_view hasOnboarded = "hasOnboarded";
inline constexpr std::string_view screenID = "screenID";
inline constexpr std::string_view greetedDay = "greetedDay";
inline constexpr std::string_view mealHours = "mealHours";
inline constexpr std::string_view mealMark = "mealMark";
inline constexpr std::string_view begMark = "begMark";

inline constexpr std::string_view debugPacksURL = "debugPacksURL";
inline constexpr std::string_view debugSelfTest = "debugSelfTest";
inline constexpr std::string_view debugState = "debugState";
inline constexpr std::string_view debugPose = "debugPose";

}  // namespace pelto::shell::keys
