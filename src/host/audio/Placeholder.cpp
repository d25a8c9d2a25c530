// Replaced when this service is written.
