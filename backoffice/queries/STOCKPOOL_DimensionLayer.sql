-- One dimension layer, one row per account it applies to (in the order they were stored); a
-- layer without accounts gives one row with no account.
select l.l_date, l.l_dimlayer_id, l.vc_dimlayer_name, a.c_account_select_type, l.c_account_type, l.l_company_no,
       a.vc_account_id
  from tdimensionlayer l left join tdimlayeraccount a on a.l_dimlayer_id = l.l_dimlayer_id
 where l.l_dimlayer_id = {l_dimlayer_id:int|0}
 order by a.rowid
