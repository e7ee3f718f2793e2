#pragma once

class QObject;
class QUrl;

// The sounds play through a small library of ours, the only part of the program that links Qt
// Multimedia: it is opened when the first sound plays, so that a start loads none of the audio
// libraries. Its one function makes a sound effect of a WAV file, owned by owner; the program
// uses only its "volume" property and its play() slot.
using CreateSoundFunction = QObject *(const QUrl &source, QObject *owner);
inline constexpr char CreateSoundSymbol[] = "pactiloCreateSound";
