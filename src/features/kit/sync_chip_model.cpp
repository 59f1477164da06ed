/*
 * Keeps the chip's input together with the view computed from it. The single-field setters change
 * a copy of the input and go through setInput, so both move together and bindings hear one signal.
 * Time also changes the text, which is why refresh recomputes the view from an unchanged input.
 */
#include "features/kit/sync_chip_model.h"

#include <algorithm>

namespace elmaro {

SyncChipModel::SyncChipModel(QObject* parent) : QObject(parent) {}

void SyncChipModel::setClock(const Clock* clock) {
    // Null falls back to the model's own clock, so clock_ can be dereferenced without a test.
    clock_ = clock ? clock : &systemClock_;
    refresh();
}

void SyncChipModel::setInput(const SyncChipInput& input) {
    if (input == input_) return;
    input_ = input;
    view_ = SyncChipView::of(input_, clock_->now());
    emit changed();
}

template <class T> void SyncChipModel::set(T SyncChipInput::*field, T value) {
    SyncChipInput next = input_;
    next.*field = value;
    setInput(next);
}

// Numbers outside the enum are pulled to its ends: -1 becomes none and 7 becomes server.
void SyncChipModel::setSignIn(int kind) {
    set(&SyncChipInput::signIn, static_cast<SyncChipInput::SignIn>(std::clamp(kind, 0, 2)));
}
void SyncChipModel::setLoaded(bool on) {
    set(&SyncChipInput::loaded, on);
}
void SyncChipModel::setRunning(bool on) {
    set(&SyncChipInput::running, on);
}
void SyncChipModel::setOffline(bool on) {
    set(&SyncChipInput::offline, on);
}
void SyncChipModel::setFailed(bool on) {
    set(&SyncChipInput::failed, on);
}
void SyncChipModel::setPendingChanges(int n) {
    set(&SyncChipInput::pendingChanges, n);
}
void SyncChipModel::setLastSyncedAt(const QDateTime& moment) {
    set(&SyncChipInput::lastSyncedAt, moment);
}

void SyncChipModel::refresh() {
    SyncChipView next = SyncChipView::of(input_, clock_->now());
    // Colour, icon and tappable follow from the state, so they need no comparison of their own.
    const bool same = next.state == view_.state && next.text == view_.text && next.spinning == view_.spinning;
    view_ = std::move(next);
    if (!same) emit changed();
}

void SyncChipModel::tap() {
    if (view_.tappable) emit syncRequested();
}

} // namespace elmaro
