// SPDX-License-Identifier: GPL-3.0-or-later
// Linked with one layer's every object and only the layers below it, so that
// a reference to a layer above is a link error.
int main() { return 0; }
