-- The entrust rows the entrust query window's queries share (included by them, never asked for
-- by name): the connection's operator's entrusts (the history gate reads thisentrusts in place of
-- tentrusts) under the window's plain conditions, then its "Condition" on the alias p.
select p.* from (select * from tentrusts where l_operator_no = :caller_operator_no {conditions}) p
 where {Condition:filter|1 = 1}
