// Keeps the support library buildable when it has no other sources.
