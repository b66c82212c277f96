-- The futures entrust query reads an operator's entrusts of earlier days by operator and date.
CREATE INDEX IF NOT EXISTS IDX_THISENTRUSTS_OPERATOR ON thisentrusts (l_operator_no, l_date);
